#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/Text.h"
#include "game/hangar/CurrencyCoin.h"
#include "game/hangar/CurrencyRuby.h"
#include "game/hangar/PlayerLevel.h"
#include "tests/game/economy/EconomyTestSupport.h"

using economytest::D;
using engine::decimal;
using engine::LogCapture;
using engine::LogLevel;
using game::CPlayerPrefs;
using game::CurrencyController;
using game::Utils;

namespace {

class BalancesTest : public economytest::EconomyFixture {};

TEST_F(BalancesTest, NewGameValues) {
    // Nothing has been stored yet, so these are the values the getters fall back to.
    EXPECT_EQ(CurrencyController::GetTotalCoin(), decimal(10000));
    EXPECT_EQ(CurrencyController::GetRuby(), 0);
    EXPECT_EQ(Utils::GetUnlockedPlaneLevel(), 1);
    EXPECT_EQ(Utils::GetUnlockedDisLevel(), 0);
    EXPECT_EQ(Utils::GetUnlockedAirlineLevel(), 0);
    EXPECT_EQ(Utils::GetNumOfPlaces(), 4);
    EXPECT_EQ(Utils::GetCurrentPlaneIndex(), 0);
    EXPECT_EQ(Utils::GetBuyedPlane(), 0);
    EXPECT_FALSE(Utils::GetMergedPlane());
    EXPECT_FALSE(Utils::IsGuideDone());
    EXPECT_EQ(Utils::GetSpeedX2Time(), 0);
    // Reading writes nothing.
    EXPECT_FALSE(CPlayerPrefs::HasKey("TotalCoin"));
    EXPECT_FALSE(CPlayerPrefs::HasKey("unlocked_plane"));
}

TEST_F(BalancesTest, LevelRequirementDoublesUpToTheIntegerRange) {
    using game::PlayerLevel;
    // Level n needs 10 * 2^(n-1): from level 28 on (10 * 2^27) the doubled need passes the int
    // range and the requirement stays at its largest value.
    struct Case {
        int level;
        int need;
        int wantNext;
    } cases[] = {
        {1, 10, 20},
        {27, 671088640, 1342177280},
        {28, 1342177280, INT_MAX},
        {29, INT_MAX, INT_MAX},
        // The float nearest to this need is already 2^30, so its double is 2^31.
        {2, 1073741823, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        PlayerLevel::SetPlayerLevel(c.level);
        PlayerLevel::SetPassLevelPoint(c.need);
        PlayerLevel::SetXPPoint(c.need - 1);
        PlayerLevel::AddExperience(1);
        EXPECT_EQ(PlayerLevel::GetPlayerLevel(), c.level + 1);
        EXPECT_EQ(PlayerLevel::GetPassLevelPoint(), c.wantNext);
        EXPECT_EQ(PlayerLevel::GetXPPoint(), 0);
    }
}

TEST_F(BalancesTest, CoinsAreTruncatedAndSaturate) {
    struct Case {
        const char* start;
        const char* add;
        const char* expected;
        int events;
    };
    // The sum is cut to a whole number: 10000 + 2.9 gives 10002. The long value ending in 335 is
    // the largest a decimal can hold, 2^96 - 1; adding 5 to the one ending in 330 just reaches it
    // and adding 10 stops there. An event is sent even when 0.5 adds nothing, but not when the
    // balance is already at the limit.
    const Case cases[] = {
        {"10000", "2.9", "10002", 1},
        {"10000", "0.5", "10000", 1},
        {"79228162514264337593543950330", "10", "79228162514264337593543950335", 1},
        {"79228162514264337593543950330", "5", "79228162514264337593543950335", 1},
        {"79228162514264337593543950335", "1", "79228162514264337593543950335", 0},
    };
    for (const Case& c : cases) {
        // Set before the handler is added, so this change is not counted.
        CurrencyController::SetTotalCoin(D(c.start));
        int events = 0;
        int id = CurrencyController::AddCoinChanged([&] { ++events; });
        CurrencyController::AddCoin(D(c.add));
        // The handler refers to the local `events`, so it must be removed before the round ends.
        CurrencyController::RemoveCoinChanged(id);
        EXPECT_EQ(CurrencyController::GetTotalCoin().ToString(), c.expected) << c.start << " + " << c.add;
        EXPECT_EQ(events, c.events) << c.start << " + " << c.add;
        EXPECT_EQ(CPlayerPrefs::GetString("TotalCoin", "?"), c.expected);
    }
}

TEST_F(BalancesTest, DecreaseRefusesWhenShortAndTruncates) {
    struct Case {
        const char* balance;
        const char* take;
        bool ok;
        const char* after;
    };
    const Case cases[] = {
        {"5", "5.9", true, "0"}, {"5", "6", false, "5"},  {"1000", "999.99", true, "1"},
        {"0", "0.7", true, "0"}, {"5", "-3", false, "5"}, {"5", "-79228162514264337593543950335", false, "5"},
    };
    for (const Case& c : cases) {
        CurrencyController::SetTotalCoin(D(c.balance));
        int events = 0;
        int id = CurrencyController::AddCoinChanged([&] { ++events; });
        EXPECT_EQ(CurrencyController::DecreaseCoin(D(c.take)), c.ok) << c.balance << " - " << c.take;
        CurrencyController::RemoveCoinChanged(id);
        EXPECT_EQ(CurrencyController::GetTotalCoin().ToString(), c.after);
        EXPECT_EQ(events, c.ok ? 1 : 0);
    }
}

TEST_F(BalancesTest, BalanceSurvivesARestartAndBadTextFallsBack) {
    CurrencyController::AddCoin(D("123.7"));
    CurrencyController::ChangeRuby(40);
    CurrencyController::Reset();
    // 10000 + 123.7, truncated before it was stored.
    EXPECT_EQ(CurrencyController::GetTotalCoin(), decimal(10123));
    EXPECT_EQ(CurrencyController::GetRuby(), 40);

    // Exponent notation is not accepted, so this falls back to 10000 and is not read as 12000.
    CPlayerPrefs::SetString("TotalCoin", "12e3");
    CurrencyController::Reset();
    LogCapture log;
    EXPECT_EQ(CurrencyController::GetTotalCoin(), decimal(10000));
    // The second read logs nothing more: the bad text is reported once, not on each read.
    EXPECT_EQ(CurrencyController::GetTotalCoin(), decimal(10000));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    CurrencyController::AddCoin(D("5"));
    // The next change replaces the bad text with a valid balance.
    EXPECT_EQ(CPlayerPrefs::GetString("TotalCoin", "?"), "10005");
}

TEST_F(BalancesTest, RubiesNeverGoBelowZeroAndReportTheSignedChange) {
    Seams().SetAnalytics(std::make_unique<hangartest::RecordingAnalytics>(rec));
    auto& reports = rec.events;
    struct Case {
        int start;
        int delta;
        int after;
        const char* key;
    };
    const Case cases[] = {
        {30, -50, 0, "消耗钻石"},
        {30, 20, 50, "获得钻石"},
        {30, 0, 30, "消耗钻石"},
        {2147483600, 100, 2147483647, "获得钻石"},
    };
    for (const Case& c : cases) {
        CurrencyController::SetRuby(c.start);
        reports.clear();
        int events = 0;
        int id = CurrencyController::AddRubyChanged([&] { ++events; });
        CurrencyController::ChangeRuby(c.delta);
        CurrencyController::RemoveRubyChanged(id);
        EXPECT_EQ(CurrencyController::GetRuby(), c.after) << c.start << " + " << c.delta;
        EXPECT_EQ(CPlayerPrefs::GetInt("TotalRuby", -7), c.after);
        EXPECT_EQ(events, 1);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].first, "钻石");
        EXPECT_EQ(reports[0].second, (std::map<std::string, std::string>{{c.key, std::to_string(c.delta)}}));
    }
}

TEST_F(BalancesTest, HandlersAddedOrRemovedDuringAChangeApplyFromTheNextOne) {
    std::vector<std::string> calls;
    int second = 0;
    int first = CurrencyController::AddCoinChanged([&] {
        calls.push_back("first");
        // The id doubles as an "already added" flag; without it each change would add one more
        // handler. The new handler stays silent during the change that added it and is first
        // called by the next one.
        if (!second) second = CurrencyController::AddCoinChanged([&] { calls.push_back("second"); });
    });
    CurrencyController::AddCoin(D("1"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    CurrencyController::AddCoin(D("1"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "second"}));
    CurrencyController::RemoveCoinChanged(first);
    CurrencyController::RemoveCoinChanged(second);
    CurrencyController::AddCoin(D("1"));
    // Still three calls, so neither removed handler ran.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(BalancesTest, LabelsFollowTheBalancesUntilDestroyed) {
    engine::Node* n = engine::Node::Create("Coins");
    auto* coinText = n->AddComponent<engine::Text>();
    n->AddComponent<game::CurrencyCoin>();
    engine::Node* r = engine::Node::Create("Rubies");
    auto* rubyText = r->AddComponent<engine::Text>();
    r->AddComponent<game::CurrencyRuby>();
    engine::Node* bare = engine::Node::Create("NoLabel");
    // A ruby label on a node without a Text has to get through start-up and the balance changes
    // below.
    bare->AddComponent<game::CurrencyRuby>();
    // Runs a frame so that the labels show their first values.
    eng->RunFrames(1);
    EXPECT_EQ(coinText->text, "10.00K");
    EXPECT_EQ(rubyText->text, "0");

    CurrencyController::AddCoin(D("1234567"));
    CurrencyController::ChangeRuby(1250);
    // No frame has run since the change, so the labels are updated by the change events
    // themselves. 10000 + 1234567 = 1244567 is shown as 1.24M, while rubies are not shortened.
    EXPECT_EQ(coinText->text, "1.24M");
    EXPECT_EQ(rubyText->text, "1250");

    engine::Destroy(n);
    engine::Destroy(r);
    // Destroy is deferred, so the labels are gone once this frame has ended.
    eng->RunFrames(1);
    // Changes after the labels are gone reach no dead handler.
    CurrencyController::AddCoin(D("1"));
    CurrencyController::ChangeRuby(1);
    EXPECT_EQ(CurrencyController::GetRuby(), 1251);
}

TEST_F(BalancesTest, SpeedBoostTimeAgainstTheWallClock) {
    engine::SystemClock::SetManual(1'700'000'000, 0);
    int refreshed = 0;
    int id = Utils::AddSpeedX2Changed([&] { ++refreshed; });
    EXPECT_FALSE(Utils::IsSpeedX2());
    Utils::SetSpeedX2Time(1'700'000'000 + 600);
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(Utils::IsSpeedX2());
    EXPECT_EQ(Utils::X2SurplusTime(), 600);
    EXPECT_EQ(CPlayerPrefs::GetString("speed_x2", ""), "1700000600");
    engine::SystemClock::Advance(600);
    EXPECT_FALSE(Utils::IsSpeedX2());
    EXPECT_EQ(Utils::X2SurplusTime(), 0);
    Utils::RemoveSpeedX2Changed(id);
    Utils::SetSpeedX2Time(1'700'000'000);
    EXPECT_EQ(refreshed, 1);
}

}  // namespace
