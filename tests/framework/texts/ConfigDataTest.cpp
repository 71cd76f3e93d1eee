#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/framework/texts/AssetFiles.h"

namespace {

using nlohmann::json;
using texts_test::ReadFile;
using texts_test::RepoPath;

// Number of catalogue rows expected when there is no atlas to count from; the cases of the last
// test rely on it too.
constexpr int kLevels = 41;
constexpr long double kStartCoins = 10000;
// The top level's price must reach at least this value.
constexpr long double kFirstAaCoins = 1e15L;
// Largest value of the 96-bit decimal money type.
constexpr long double kDecimalMax = 79228162514264337593543950335.0L;

// The whole text has to match, so signs, spaces, exponents such as "4.29E4" and forms such as ".5"
// or "5." are refused.
bool IsDecimalText(const std::string& s) {
    static const std::regex pattern(R"(\d+(\.\d+)?)");
    return std::regex_match(s, pattern);
}

// Every broken rule of a parsed "Config", as readable lines; empty when the catalogue is sound.
std::vector<std::string> ConfigProblems(const json& cfg, int expectedLevels) {
    std::vector<std::string> problems;
    if (!cfg.is_object()) return {"not an object"};
    if (!cfg.contains("OtherVer") || !cfg["OtherVer"].is_string())
        problems.push_back("OtherVer is not a text");
    if (!cfg.contains("StartScale") || !cfg["StartScale"].is_boolean())
        problems.push_back("StartScale is not a boolean");

    const json& rows = cfg.contains("PlaneData") ? cfg["PlaneData"] : json();
    if (!rows.is_array()) {
        problems.push_back("PlaneData is not an array");
    } else {
        if (static_cast<int>(rows.size()) != expectedLevels) {
            problems.push_back("PlaneData has " + std::to_string(rows.size()) + " rows, expected " +
                               std::to_string(expectedLevels));
        }
        long double prevPrice = 0, prevEarn = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string level = "level " + std::to_string(i + 1);
            const json& row = rows[i];
            long double value[2] = {0, 0};
            const char* names[2] = {"price", "earnings"};
            for (int k = 0; k < 2; ++k) {
                if (!row.is_object() || !row.contains(names[k]) || !row[names[k]].is_string() ||
                    !IsDecimalText(row[names[k]].get<std::string>())) {
                    problems.push_back(level + ": " + names[k] + " is not a decimal text");
                    continue;
                }
                value[k] = std::strtold(row[names[k]].get<std::string>().c_str(), nullptr);
                if (value[k] <= 0) problems.push_back(level + ": " + names[k] + " is not positive");
                if (value[k] > kDecimalMax)
                    problems.push_back(level + ": " + names[k] + " exceeds the decimal range");
            }
            const long double price = value[0], earn = value[1];
            if (i == 0 && price > kStartCoins)
                problems.push_back("level 1 costs more than the starting coins");
            if (i > 0 && price <= 2 * prevPrice)
                problems.push_back(level + ": two planes below cost as much");
            if (i > 0 && earn <= 2 * prevEarn)
                problems.push_back(level + ": earns no more than two planes below");
            prevPrice = price;
            prevEarn = earn;
        }
        if (!rows.empty() && prevPrice < kFirstAaCoins)
            problems.push_back("top level stays below the aa range");
    }

    const json& spin = cfg.contains("LuckySpin") ? cfg["LuckySpin"] : json();
    if (!spin.is_array() || spin.empty() || spin.size() > 6) {
        problems.push_back("LuckySpin must hold one to six sectors");
    } else {
        long long sum = 0;
        for (size_t i = 0; i < spin.size(); ++i) {
            const json& s = spin[i];
            const std::string sector = "sector " + std::to_string(i);
            if (!s.is_object() || !s.contains("itemId") || !s["itemId"].is_number_integer() ||
                !s.contains("randomV") || !s["randomV"].is_number_integer() ||
                s["randomV"].get<long long>() < 0) {
                problems.push_back(sector + ": needs an integer itemId and a non-negative integer randomV");
                continue;
            }
            sum += s["randomV"].get<long long>();
            const long long item = s["itemId"].get<long long>();
            if ((item == 0 || item == 1) && (!s.contains("amount") || !s["amount"].is_number_integer() ||
                                             s["amount"].get<long long>() <= 0)) {
                problems.push_back(sector + ": pays no amount");
            }
        }
        if (sum != 100) problems.push_back("LuckySpin weights add up to " + std::to_string(sum));
    }

    const json& sign = cfg.contains("SignReward") ? cfg["SignReward"] : json();
    if (!sign.is_object() || sign.size() != 7) {
        problems.push_back("SignReward must hold seven days");
    } else {
        for (int day = 1; day <= 7; ++day) {
            const std::string name = std::to_string(day);
            if (!sign.contains(name) || !sign[name].is_number_integer() || sign[name].get<long long>() <= 0) {
                problems.push_back("SignReward day " + name + " pays no diamonds");
            }
        }
    }
    return problems;
}

json ShippedConfig() {
    // Parsing runs without exceptions. A missing file gives null and broken text a discarded
    // value, and the callers' is_object check catches both.
    auto text = ReadFile(RepoPath("assets/Config.json"));
    return text ? json::parse(*text, nullptr, false) : json();
}

// The number of plane levels the atlases give, when the side-view atlas exists already.
int PlaneLevels() {
    auto text = ReadFile(RepoPath("assets/Atlas/SidePlane.atlas.json"));
    if (!text) return kLevels;
    json atlas = json::parse(*text, nullptr, false);
    // An atlas that exists but cannot be used gives -1. No row count equals that, so the catalogue
    // test fails instead of falling back to kLevels.
    return atlas.is_object() && atlas.contains("sprites") && atlas["sprites"].is_array()
               ? static_cast<int>(atlas["sprites"].size())
               : -1;
}

// Puts each item on its own indented line for the failure message.
std::string Lines(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += "\n  " + s;
    return out;
}

TEST(ShippedConfig, KeepsEveryCatalogueAndRewardRule) {
    json cfg = ShippedConfig();
    // An assertion that stops the test, because the lookups further down need an object.
    ASSERT_TRUE(cfg.is_object()) << "assets/Config.json is missing or not a JSON object";
    auto problems = ConfigProblems(cfg, PlaneLevels());
    EXPECT_TRUE(problems.empty()) << Lines(problems);
    EXPECT_EQ(cfg["OtherVer"], "");
}

TEST(ShippedConfig, FirstPurchasesFitTheStartingCoins) {
    json cfg = ShippedConfig();
    ASSERT_TRUE(cfg.is_object());
    // A new game fills its four places with level-1 planes: catalogue price, then x1.07 truncated.
    long double price = std::strtold(cfg["PlaneData"][0]["price"].get<std::string>().c_str(), nullptr);
    long double spent = 0;
    for (int i = 0; i < 4; ++i) {
        spent += price;
        // The cast to an integer drops the fraction at each step, so the rounding builds up. A
        // price of 50 goes to 53, 56 and 59, and the four planes cost 218 together.
        price = static_cast<long double>(static_cast<long long>(price * 1.07L));
    }
    // Spending exactly the starting coins is still allowed.
    EXPECT_LE(spent, kStartCoins);
}

TEST(ConfigCheck, ReportsEachBrokenRule) {
    const json good = ShippedConfig();
    ASSERT_TRUE(good.is_object());
    struct Case {
        const char* name;
        void (*mutate)(json&);
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"short catalogue", [](json& c) { c["PlaneData"].erase(c["PlaneData"].size() - 1); },
         "PlaneData has 40 rows, expected 41"},
        {"number not text", [](json& c) { c["PlaneData"][3]["price"] = 42900; },
         "level 4: price is not a decimal text"},
        {"exponent text", [](json& c) { c["PlaneData"][3]["price"] = "4.29E4"; },
         "level 4: price is not a decimal text"},
        {"zero earnings", [](json& c) { c["PlaneData"][0]["earnings"] = "0"; },
         "level 1: earnings is not positive"},
        {"flat earnings", [](json& c) { c["PlaneData"][5]["earnings"] = c["PlaneData"][4]["earnings"]; },
         "level 6: earns no more than two planes below"},
        {"cheap merge", [](json& c) { c["PlaneData"][7]["price"] = c["PlaneData"][6]["price"]; },
         "level 8: two planes below cost as much"},
        {"dear first plane", [](json& c) { c["PlaneData"][0]["price"] = "10001"; },
         "level 1 costs more than the starting coins"},
        {"beyond decimal", [](json& c) { c["PlaneData"][40]["price"] = "80000000000000000000000000000"; },
         "level 41: price exceeds the decimal range"},
        {"spin weights", [](json& c) { c["LuckySpin"][0]["randomV"] = 24; },
         "LuckySpin weights add up to 99"},
        {"seven sectors", [](json& c) { c["LuckySpin"].push_back(c["LuckySpin"][0]); },
         "LuckySpin must hold one to six sectors"},
        {"empty diamond prize", [](json& c) { c["LuckySpin"][0].erase("amount"); },
         "sector 0: pays no amount"},
        {"six days", [](json& c) { c["SignReward"].erase("7"); }, "SignReward must hold seven days"},
        {"day renamed",
         [](json& c) {
             c["SignReward"].erase("3");
             c["SignReward"]["8"] = 5;
         },
         "SignReward day 3 pays no diamonds"},
        {"StartScale text", [](json& c) { c["StartScale"] = "true"; }, "StartScale is not a boolean"},
        {"no OtherVer", [](json& c) { c.erase("OtherVer"); }, "OtherVer is not a text"},
    };
    for (const auto& c : cases) {
        json cfg = good;
        c.mutate(cfg);
        auto problems = ConfigProblems(cfg, kLevels);
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.expected), problems.end())
            << c.name << ": expected \"" << c.expected << "\" among:" << Lines(problems);
    }
    EXPECT_EQ(ConfigProblems(json::array(), kLevels), std::vector<std::string>{"not an object"});
}

}  // namespace
