#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/framework/texts/AssetFiles.h"

namespace {

using nlohmann::json;
using texts_test::ReadFile;
using texts_test::RepoPath;

// These are folder names under assets and also the name suffixes of the parameterized tests, so
// they must be unique and made of letters, digits or underscores. "en" is listed too: compared
// with itself it can still fail on reading problems and empty texts.
const std::vector<std::string> kLanguages = {"zh", "zht", "en", "fr", "vi"};
// File names without ".json". The order counts when two tables hold one key: the earlier table
// keeps the entry and the later one is named in the problem.
const std::vector<std::string> kTables = {"ZunoText", "UIPrefabText", "ClientScriptText"};
const std::string kReference = "en";

// One language: key -> (table, text), plus every problem met while reading its tables.
struct LanguageTexts {
    // The first text read for a key stays; a later table with the same key adds a problem but does
    // not overwrite it.
    std::map<std::string, std::pair<std::string, std::string>> entries;
    // Collected instead of stopping at the first, so that one run shows them all.
    std::vector<std::string> problems;
};

// Reads one table's JSON text into `out`, reporting malformed JSON, non-object roots, non-string
// values, duplicate keys (in this table or an earlier one) and raw line breaks ("$$$" is the form).
void ReadTable(const std::string& table, const std::string& text, LanguageTexts& out) {
    std::vector<std::string> keysInOrder;
    json doc = json::parse(
        text,
        [&](int depth, json::parse_event_t event, json& parsed) {
            if (depth == 1 && event == json::parse_event_t::key)
                keysInOrder.push_back(parsed.get<std::string>());
            return true;
        },
        false);
    if (doc.is_discarded() || !doc.is_object()) {
        out.problems.push_back(table + ": not a JSON object");
        return;
    }
    std::set<std::string> seen;
    for (const auto& key : keysInOrder) {
        if (!seen.insert(key).second) out.problems.push_back(table + ": duplicate key " + key);
    }
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            out.problems.push_back(table + ": " + key + " is not a string");
            continue;
        }
        const std::string textValue = value.get<std::string>();
        if (textValue.find_first_of("\r\n") != std::string::npos) {
            out.problems.push_back(table + ": " + key + " holds a raw line break");
        }
        auto [it, added] = out.entries.emplace(key, std::make_pair(table, textValue));
        if (!added && it->second.first != table) {
            out.problems.push_back(table + ": " + key + " also in " + it->second.first);
        }
    }
}

LanguageTexts LoadLanguage(const std::string& lang) {
    LanguageTexts out;
    for (const auto& table : kTables) {
        // A file that can't be read is one problem line and the remaining tables are still loaded.
        // The optional is dereferenced only after the check.
        auto text = ReadFile(RepoPath("assets/" + lang + "/" + table + ".json"));
        if (!text) {
            out.problems.push_back(table + ": missing file");
            continue;
        }
        ReadTable(table, *text, out);
    }
    return out;
}

// Numbered composite-format placeholders ({0}, {1,5}, {0:N2}) of a text, as a sorted multiset.
std::multiset<std::string> Placeholders(const std::string& text) {
    static const std::regex pattern(R"(\{(\d+)(?:[,:][^}]*)?\})");
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it) {
        out.insert("{" + (*it)[1].str() + "}");
    }
    return out;
}

// The word "none" keeps a message readable when one side has no placeholders, as in "none,
// expected {0}".
std::string Join(const std::multiset<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += s;
    return out.empty() ? "none" : out;
}

// Differences of `other` against the reference language: missing and extra keys, empty texts,
// placeholders that differ, and keys that sit in another table than in the reference.
std::vector<std::string> CompareWithReference(const LanguageTexts& reference, const LanguageTexts& other) {
    std::vector<std::string> problems = other.problems;
    for (const auto& [key, entry] : reference.entries) {
        auto it = other.entries.find(key);
        if (it == other.entries.end()) {
            problems.push_back("missing key " + key);
            continue;
        }
        const auto& [table, text] = it->second;
        if (text.empty()) problems.push_back("empty text " + key);
        if (table != entry.first)
            problems.push_back(key + " in " + table + ", reference has it in " + entry.first);
        auto want = Placeholders(entry.second);
        auto got = Placeholders(text);
        if (want != got)
            problems.push_back("placeholders of " + key + ": " + Join(got) + ", expected " + Join(want));
    }
    for (const auto& [key, entry] : other.entries) {
        if (!reference.entries.contains(key)) problems.push_back("extra key " + key);
    }
    return problems;
}

// One key per line, blank lines skipped. A missing file gives an empty list instead of an error,
// so the tests assert on the size before they use it.
std::vector<std::string> KeyList() {
    std::vector<std::string> keys;
    auto text = ReadFile(RepoPath("assets-src/LStringKeys.txt"));
    if (!text) return keys;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        // getline cuts at "\n" only; without this a file with Windows line ends would give keys
        // ending in "\r" that match nothing.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) keys.push_back(line);
    }
    return keys;
}

std::string Lines(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += "\n  " + s;
    return out;
}

// Runs inline tables through the same reader as the shipped files. The vector's order is the
// reading order, which decides which table a key in two tables is reported against.
LanguageTexts FromTables(const std::vector<std::pair<std::string, std::string>>& tables) {
    LanguageTexts out;
    for (const auto& [table, text] : tables) ReadTable(table, text, out);
    return out;
}

TEST(TextKeyList, HoldsEveryKeyOnceWithThePlaneAndCarNames) {
    auto keys = KeyList();
    ASSERT_EQ(keys.size(), 254u);
    std::set<std::string> unique(keys.begin(), keys.end());
    EXPECT_EQ(unique.size(), keys.size()) << "a key is listed twice";
    for (int i = 1; i <= 41; ++i) EXPECT_TRUE(unique.contains("Name_" + std::to_string(i))) << i;
    for (int i = 1; i <= 30; ++i) EXPECT_TRUE(unique.contains("Name_" + std::to_string(i) + "_Car")) << i;
    for (const auto& key : keys) {
        EXPECT_TRUE(std::regex_match(key, std::regex("[A-Za-z0-9_]+"))) << "not an identifier: " << key;
    }
}

TEST(TextTableCheck, ReportsEachKindOfFault) {
    const std::string ref = R"({"GotCoins":"You got {0} coins!","Hello":"Hi","Pair":"{0} of {1}"})";
    LanguageTexts reference = FromTables({{"ClientScriptText", ref}});
    ASSERT_TRUE(reference.problems.empty()) << Lines(reference.problems);
    ASSERT_TRUE(CompareWithReference(reference, reference).empty());

    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> tables;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"missing key", {{"ClientScriptText", R"({"GotCoins":"{0}","Pair":"{0}{1}"})"}}, "missing key Hello"},
        {"extra key",
         {{"ClientScriptText", R"({"GotCoins":"{0}","Hello":"a","Pair":"{0}{1}","Other":"b"})"}},
         "extra key Other"},
        {"empty text",
         {{"ClientScriptText", R"({"GotCoins":"{0}","Hello":"","Pair":"{0}{1}"})"}},
         "empty text Hello"},
        {"lost placeholder",
         {{"ClientScriptText", R"({"GotCoins":"coins!","Hello":"a","Pair":"{0}{1}"})"}},
         "placeholders of GotCoins: none, expected {0}"},
        {"renumbered placeholder",
         {{"ClientScriptText", R"({"GotCoins":"{1}","Hello":"a","Pair":"{0}{1}"})"}},
         "placeholders of GotCoins: {1}, expected {0}"},
        {"placeholder added",
         {{"ClientScriptText", R"({"GotCoins":"{0}","Hello":"a {0}","Pair":"{1} {0}"})"}},
         "placeholders of Hello: {0}, expected none"},
        {"not a string",
         {{"ClientScriptText", R"({"GotCoins":"{0}","Hello":5,"Pair":"{0}{1}"})"}},
         "ClientScriptText: Hello is not a string"},
        {"duplicate in a table",
         {{"ClientScriptText", R"({"GotCoins":"{0}","Hello":"a","Hello":"b","Pair":"{0}{1}"})"}},
         "ClientScriptText: duplicate key Hello"},
        {"key in two tables",
         {{"UIPrefabText", R"({"Hello":"a"})"},
          {"ClientScriptText", R"({"GotCoins":"{0}","Hello":"a","Pair":"{0}{1}"})"}},
         "ClientScriptText: Hello also in UIPrefabText"},
        {"key in another table",
         {{"UIPrefabText", R"({"Hello":"a"})"},
          {"ClientScriptText", R"({"GotCoins":"{0}","Pair":"{0}{1}"})"}},
         "Hello in UIPrefabText, reference has it in ClientScriptText"},
        {"raw line break",
         {{"ClientScriptText", R"({"GotCoins":"{0}","Hello":"a\nb","Pair":"{0}{1}"})"}},
         "ClientScriptText: Hello holds a raw line break"},
        {"broken JSON",
         {{"ClientScriptText", R"({"GotCoins":"{0}",)"}},
         "ClientScriptText: not a JSON object"},
    };
    for (const auto& c : cases) {
        auto problems = CompareWithReference(reference, FromTables(c.tables));
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.expected), problems.end())
            << c.name << ": expected \"" << c.expected << "\" among:" << Lines(problems);
    }
}

TEST(TextTableCheck, PlaceholdersAcceptFormatAndAlignment) {
    EXPECT_EQ(Placeholders("{0:N2} and {1,5} and {0}"), (std::multiset<std::string>{"{0}", "{0}", "{1}"}));
    EXPECT_TRUE(Placeholders("no {placeholder} {x}").empty());
}

// The parameter is a language folder. The English tables are loaded once for the suite and shared
// by its tests through the static pointer, which the tests only read.
class ShippedTextTables : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() { _reference = new LanguageTexts(LoadLanguage(kReference)); }
    static void TearDownTestSuite() {
        // Setting the pointer back to null keeps it from dangling once the suite has ended.
        delete _reference;
        _reference = nullptr;
    }
    static LanguageTexts* _reference;
};

LanguageTexts* ShippedTextTables::_reference = nullptr;

TEST_P(ShippedTextTables, MatchEnglishKeyForKey) {
    auto problems = CompareWithReference(*_reference, LoadLanguage(GetParam()));
    EXPECT_TRUE(problems.empty()) << GetParam() << ":" << Lines(problems);
}

// The last argument names each instance after its language, so a failure reads ".../fr" instead of
// ".../3".
INSTANTIATE_TEST_SUITE_P(Languages, ShippedTextTables, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return info.param; });

TEST(ShippedTextTablesEnglish, HoldExactlyTheListedKeys) {
    LanguageTexts en = LoadLanguage(kReference);
    ASSERT_TRUE(en.problems.empty()) << Lines(en.problems);
    std::vector<std::string> problems;
    auto keys = KeyList();
    ASSERT_FALSE(keys.empty());
    for (const auto& key : keys) {
        auto it = en.entries.find(key);
        if (it == en.entries.end())
            problems.push_back("missing key " + key);
        else if (it->second.second.empty())
            problems.push_back("empty text " + key);
    }
    std::set<std::string> listed(keys.begin(), keys.end());
    for (const auto& [key, entry] : en.entries) {
        if (!listed.contains(key)) problems.push_back("key not in LStringKeys.txt: " + key);
    }
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST(ShippedTextTablesEnglish, FillTheAmountsTheCodePasses) {
    // The keys the game formats with one argument; a lost {0} would show the amount nowhere.
    LanguageTexts en = LoadLanguage(kReference);
    for (const char* key : {"GotDiamondsByFree", "GotCoins", "GotSpeedX2", "SignDay", "Level"}) {
        auto it = en.entries.find(key);
        ASSERT_NE(it, en.entries.end()) << key;
        // Exact equality: a lost {0}, a second {0} or an added {1} all fail. Only English is read
        // here; a translation that differs fails in the comparison with English.
        EXPECT_EQ(Placeholders(it->second.second), std::multiset<std::string>{"{0}"}) << key;
    }
}

}  // namespace
