// Stored values outside their range, as a start finds them in a store file written by something
// else (an edited file, an older build): each reads as a sound value with one error line.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "game/hangar/PlaneSprite.h"
#include "game/hangar/PlayerLevel.h"
#include "tests/game/hangar/HangarFixture.h"

using namespace hangartest;
using engine::decimal;
using game::CurrencyController;
using game::PlayerLevel;
using game::Utils;

namespace {

// One stored row: the key and its value as an SQL literal (quoted: a text, else an integer).
struct Row {
    std::string key;
    std::string literal;
};

class StoredRangeTest : public HangarFixture {
protected:
    void TearDown() override {
        engine::PlayerPrefs::Close();
        HangarFixture::TearDown();
    }

    // Writes the rows into the store file of dir the way another program would: straight into
    // the table, any integer width.
    static void Store(const testsupport::TempDir& dir, const std::vector<Row>& rows) {
        ASSERT_TRUE(engine::PlayerPrefs::Open(dir.Path()));
        engine::PlayerPrefs::Close();
        sqlite3* db = nullptr;
        std::string file = (dir.Path() / engine::PlayerPrefs::FileName).string();
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        for (const Row& r : rows) {
            int kind = r.literal.front() == '\'' ? 2 : 0;
            std::string sql = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('" + r.key + "', " +
                              std::to_string(kind) + ", " + r.literal + ")";
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        }
        sqlite3_close(db);
    }
};

std::string Coins() {
    return CurrencyController::GetTotalCoin().ToString();
}
std::string Player() {
    return std::to_string(PlayerLevel::GetPlayerLevel()) + "/" + std::to_string(PlayerLevel::GetXPPoint()) +
           "/" + std::to_string(PlayerLevel::GetPassLevelPoint());
}
std::string OfferPrice() {
    return Utils::GetPrice(Utils::GetCurrentPlaneIndex()).ToString();
}

TEST_F(StoredRangeTest, OutOfRangeValuesReadAsSoundOnesWithOneErrorLine) {
    Start();
    const int top = game::PlaneSprite::PlaneCount();
    ASSERT_GT(top, 5);
    const std::string catalogueTop = std::to_string(top);

    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::function<std::string()> read;  // runs after the start
        std::string expected;
        size_t errors;
    };
    const Case cases[] = {
        {"coins below zero: the next gain adds to 0",
         {{"TotalCoin", "'-10'"}},
         [] {
             CurrencyController::AddCoin(decimal(5));
             return Coins();
         },
         "5",
         1},
        {"coins with a fraction", {{"TotalCoin", "'12.75'"}}, Coins, "12", 1},
        {"a whole coin balance", {{"TotalCoin", "'12'"}}, Coins, "12", 0},
        {"stored price below zero: a purchase pays the catalogue price",
         {{"plane_buy_num_0", "1"}, {"plane_price_0", "'-500'"}},
         [this] {
             TapBuy();
             return Coins() + (PlaneAt(0) ? " and a plane" : " and no plane");
         },
         "9000 and a plane",
         1},
        {"rubies beyond 32 bits",
         {{"TotalRuby", "5000000000"}},
         [] { return std::to_string(CurrencyController::GetRuby()); },
         "2147483647",
         1},
        {"rubies below zero",
         {{"TotalRuby", "-3"}},
         [] { return std::to_string(CurrencyController::GetRuby()); },
         "0",
         1},
        {"no places",
         {{"num_of_places", "0"}},
         [this] { return std::to_string(Parking()->PlaceCount()); },
         "4",
         1},
        {"a hundred thousand places",
         {{"num_of_places", "100000"}},
         [this] { return std::to_string(Parking()->PlaceCount()); },
         "12",
         1},
        {"twelve places",
         {{"num_of_places", "12"}},
         [this] { return std::to_string(Parking()->PlaceCount()); },
         "12",
         0},
        {"unlocked level 0",
         {{"unlocked_plane", "0"}},
         [] { return std::to_string(Utils::GetUnlockedPlaneLevel()); },
         "1",
         1},
        {"unlocked level past the catalogue: the offer is one of the catalogue's",
         {{"unlocked_plane", "100000"}},
         [] {
             int index = Utils::GetCurrentPlaneIndex();
             return std::to_string(Utils::GetUnlockedPlaneLevel()) +
                    (Utils::GetPrice(index) < decimal::MaxValue() ? " priced" : " unpriced");
         },
         catalogueTop + " priced",
         1},
        {"offered index one past the catalogue", {{"curr_plane_index", catalogueTop}}, OfferPrice, "1000", 1},
        {"offered index below zero", {{"curr_plane_index", "-1"}}, OfferPrice, "1000", 1},
        {"level at the largest integer levels up in place",
         {{"player_level", "2147483647"}, {"e_point", "20"}, {"pass_level_point", "10"}},
         Player,
         "2147483647/10/20",
         0},
        {"level beyond 32 bits", {{"player_level", "9000000000"}}, Player, "2147483647/0/10", 1},
        {"level 0", {{"player_level", "0"}}, Player, "1/0/10", 1},
        {"experience near the largest integer gains without wrapping",
         {{"e_point", "2147483646"}, {"pass_level_point", "2147483647"}},
         [] {
             PlayerLevel::AddExperience(5);
             return Player();
         },
         "2/0/2147483647",
         0},
        {"experience below zero", {{"e_point", "-5"}}, Player, "1/0/10", 1},
        {"requirement doubling past the largest integer",
         {{"e_point", "1073741824"}, {"pass_level_point", "1073741824"}},
         Player,
         "2/0/2147483647",
         0},
        {"requirement 0", {{"pass_level_point", "0"}}, Player, "1/0/1", 1},
        // Runway and discount levels index tables of levels 0..8; the price and the lap factor
        // read the clamped level, and the error line comes once however often they are read.
        {"runway level past the table",
         {{"unlocked_airline", "12"}},
         [] {
             Utils::GetUnlockedAirlineLevel();
             return std::to_string(Utils::GetUnlockedAirlineLevel());
         },
         "8",
         1},
        {"runway level below zero",
         {{"unlocked_airline", "-1"}},
         [] { return std::to_string(Utils::GetUnlockedAirlineLevel()); },
         "0",
         1},
        {"discount level past the table: the deepest discount",
         {{"UnlockedDisLv", "9"}},
         OfferPrice,
         "400.0",
         1},
        {"discount level below zero: no discount", {{"UnlockedDisLv", "-4"}}, OfferPrice, "1000", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        Store(dir, c.rows);
        FreshEngine();
        engine::LogCapture log;
        ASSERT_TRUE(engine::PlayerPrefs::Open(dir.Path()));
        Start();
        EXPECT_EQ(c.read(), c.expected);
        if (log.Count(engine::LogLevel::Error) != c.errors) {
            std::string lines;
            for (const auto& line : log.Lines()) lines += "\n  " + line.text;
            ADD_FAILURE() << "expected " << c.errors << " error line(s); the log:" << lines;
        }
        engine::PlayerPrefs::Close();
    }
}

}  // namespace
