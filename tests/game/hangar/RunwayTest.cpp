#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/TweenPath.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/hangar/CoinEffect.h"
#include "game/hangar/Const.h"
#include "game/hangar/FlyPlane.h"
#include "game/hangar/RunSlot.h"
#include "tests/game/hangar/HangarFixture.h"

using namespace hangartest;
using engine::Vector3;
using game::SoundOther;
using game::Utils;

namespace {

class RunwayTest : public HangarFixture {
protected:
    // SpawnAPlane takes a zero-based level, so level 3 is passed as 2.
    game::Plane* Put(int place, int level) { return Home()->SpawnAPlane(level - 1, Place(place), false); }
    void Fly(int place) { Drag(PlacePos(place), RunwayPos()); }
    engine::decimal Coins() const { return game::CurrencyController::GetTotalCoin(); }
    int Level(int place) const { return PlaneAt(place) ? PlaneAt(place)->level : 0; }
};

// One level-1 plane earning 2 per second: pay per lap, lap time and shown rate by runway level and boost.
TEST_F(RunwayTest, LapPayAndShownRate) {
    struct Case {
        const char* name;
        int runwayLevel;
        bool speedX2;
        const char* rateText;
        float firstPayBy, secondPayBy;  // seconds after take-off by which 1 and 2 laps are paid
        const char* lapPay;
    };
    const Case cases[] = {
        {"plain", 0, false, "2/s", 3.2f, 9.2f, "12"},
        {"runway level 3", 3, false, "2/s", 3.2f, 9.2f, "14"},
        {"speed x2", 0, true, "4/s", 2.2f, 6.2f, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test body, so the engine, both preference stores and the static game
        // state are cleared by hand, or coins and boosts would leak into the next case. Runway
        // level and boost are set after that, so the clearing cannot wipe them.
        FreshEngine();
        engine::PlayerPrefs::DeleteAll();
        game::CPlayerPrefs::Reset();
        Utils::Reset();
        game::CurrencyController::Reset();
        Utils::SetUnlockedAirlineLevel(c.runwayLevel);
        Utils::SetSpeedX2Time(c.speedX2 ? NOW + 3600 : 0);
        Start();
        game::Plane* plane = Put(0, 1);
        Fly(0);
        ASSERT_TRUE(plane->flying);
        // Waits are measured from take-off as target minus time already passed, so frame rounding
        // does not add up from one Advance to the next.
        float t0 = now();
        EXPECT_EQ(Runway()->numRun, 1);
        EXPECT_TRUE(Runway()->listSlot[0]->isFull());
        EXPECT_FALSE(Runway()->listSlot[1]->isFull());
        // The runway's own rate stays 2 even with the boost; the doubling appears in the shown
        // text and the shorter lap.
        EXPECT_EQ(Runway()->EarningPerSec(), D("2"));
        EXPECT_EQ(Text(Home()->earningPerSecTxt), c.rateText);
        EXPECT_EQ(plane->flyPlane()->LapTime(), c.speedX2 ? 4.0f : 6.0f);
        engine::decimal start = Coins();
        engine::decimal pay = D(c.lapPay);
        // Brackets the payment: nothing 0.4 s before the limit, paid at the limit. In the plain
        // case the first pay falls between 2.8 and 3.2 s and the second one 6 s lap later; with
        // the boost the gap is 4 s for the same 12 coins.
        Advance(c.firstPayBy - 0.4f - (now() - t0));
        EXPECT_EQ(Coins(), start) << "paid early at " << now() - t0;
        Advance(c.firstPayBy - (now() - t0));
        EXPECT_EQ(Coins(), start + pay);
        Advance(c.secondPayBy - 0.4f - (now() - t0));
        EXPECT_EQ(Coins(), start + pay);
        Advance(c.secondPayBy - (now() - t0));
        EXPECT_EQ(Coins(), start + pay + pay);
    }
}

TEST_F(RunwayTest, CallingBackLowersTheRateAtOnceAndLandsTheCopy) {
    Start();
    game::Plane* ten = Put(0, 3);
    game::Plane* five = Put(1, 2);
    Fly(0);
    Fly(1);
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "15/s");
    EXPECT_EQ(Runway()->numRun, 2);
    Advance(1.0f);
    // The Ref turns false once the copy is destroyed, so it can still be tested after the landing.
    engine::Ref<game::FlyPlane> copy(ten->flyPlane());
    Tap(PlacePos(0));
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "5/s");
    EXPECT_EQ(Runway()->numRun, 1);
    // The plane called back took off first, yet it is the second lane that shows free: lanes empty
    // from the back.
    EXPECT_FALSE(Runway()->listSlot[1]->isFull());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->returning);
    // Lane and rate are given up at the tap, but the flying mark stays until the copy lands.
    EXPECT_TRUE(ten->flying);
    // A second tap while it returns changes nothing.
    Tap(PlacePos(0));
    EXPECT_EQ(Runway()->numRun, 1);
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "5/s");
    EXPECT_EQ(CountSound(SoundOther::Return), 1);
    Advance(1.5f);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(ten->flying);
    EXPECT_TRUE(five->flying);
    // The first landing finishes the tutorial.
    EXPECT_TRUE(Utils::IsGuideDone());
}

TEST_F(RunwayTest, FullRunwayShowsEveryLaneTaken) {
    Start();
    for (int i = 0; i < 4; ++i) {
        Put(i, 1);
        Fly(i);
    }
    EXPECT_TRUE(Runway()->IsFull());
    for (const auto& lane : Runway()->listSlot) EXPECT_TRUE(lane->isFull());
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "8/s");
    Tap(PlacePos(2));
    EXPECT_FALSE(Runway()->IsFull());
    EXPECT_FALSE(Runway()->listSlot[3]->isFull());
}

// A plane on its way back already gave up its lane and its rate when it was tapped; merging it
// before it lands must not take them off a second time from the planes still flying.
TEST_F(RunwayTest, MergingAPlaneOnItsWayBackFreesItsLaneOnlyOnce) {
    Start();
    // A track far off screen, so the call-back flight (about 14 s) outlasts the merge.
    std::vector<Vector3> far;
    // Steps of 0.785 rad are about an eighth of a turn, so the points lie on a circle of radius 10
    // around (200, 200).
    for (int i = 0; i < 8; ++i)
        far.push_back({200.0f + 10.0f * std::cos(i * 0.785f), 200.0f + 10.0f * std::sin(i * 0.785f), 0.0f});
    engine::TweenPath::Register("Road", engine::TweenPath(far, true));
    game::Plane* two = Put(1, 2);
    Put(0, 2);
    Put(2, 1);
    Fly(1);
    Fly(2);
    ASSERT_EQ(Text(Home()->earningPerSecTxt), "7/s");
    Advance(1.0f);
    engine::Ref<game::FlyPlane> copy(two->flyPlane());
    ASSERT_TRUE(copy);
    Tap(PlacePos(1));
    ASSERT_TRUE(copy->returning);
    EXPECT_EQ(Runway()->numRun, 1);
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "2/s");
    // Drops the other level-2 plane on the place whose copy is still returning; the merge makes a
    // level-3 plane and removes the copy.
    DragPlace(0, 1);
    Advance(0.6f);
    ASSERT_EQ(Level(1), 3);
    EXPECT_FALSE(copy);
    // A second deduction would leave no plane counted and a rate of 2 - 5 = -3, although the
    // level-1 plane still flies.
    EXPECT_EQ(Runway()->numRun, 1);
    EXPECT_TRUE(Runway()->listSlot[0]->isFull());
    EXPECT_EQ(Runway()->EarningPerSec(), D("2"));
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "2/s");
}

// A lap is paid whenever the copy crosses the goal line with its lap still unpaid, also on its
// way back after a tap.
TEST_F(RunwayTest, ACalledBackCopyCrossingTheGoalPaysItsLap) {
    Start();
    game::Plane* plane = Put(0, 1);
    Fly(0);
    float t0 = now();
    // The first lap is paid no earlier than about 2.8 s, so at 2.5 s it is still unpaid.
    Advance(2.5f - (now() - t0));
    engine::Ref<game::FlyPlane> copy(plane->flyPlane());
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->getStart);
    // Put the plane's place on the far side of the goal line from the copy.
    Vector3 goal = Runway()->goal->node()->position();
    Vector3 c = copy->node()->position();
    // Mirrors the copy through the goal: with the goal at x = 3 and the copy at x = 1 the target
    // is x = 5. Moving the parking so that place 0 lies there makes the way home pass the goal.
    Vector3 target = goal + (goal - c);
    Parking()->node()->SetPosition(Parking()->node()->position() + (target - PlacePos(0)));
    engine::decimal start = Coins();
    Tap(PlacePos(0));
    ASSERT_TRUE(copy->returning);
    Advance(1.0f);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(plane->flying);
    EXPECT_EQ(Coins(), start + D("12"));
}

// Coin bursts: at the bin drawn over the planes (order 10), at the goal with the template's order.
TEST_F(RunwayTest, CoinBurstsAtTheBinAndTheGoal) {
    auto live = [&] {
        std::vector<game::CoinEffect*> out;
        for (auto* e : screen->GetComponentsInChildren<game::CoinEffect>(true))
            if (!e->node()->IsDestroying()) out.push_back(e);
        return out;
    };
    auto particles = [](game::CoinEffect* e) {
        return e->node()->GetChild(0)->GetComponentsInChildren<engine::SpriteRenderer>(true);
    };
    Start();
    engine::Node* fresh =
        engine::Instantiate(engine::Template::Load(game::HomeController::COIN_EFFECT_TEMPLATE));
    const int templateOrder =
        fresh->GetChild(0)->GetChild(0)->GetComponent<engine::SpriteRenderer>()->sortingOrder;
    ASSERT_NE(templateOrder, 10);
    engine::Destroy(fresh);
    Frames(1);
    Put(0, 1);
    Put(1, 1);
    Drag(PlacePos(0), BinPos());
    ASSERT_EQ(live().size(), 1u);
    game::CoinEffect* burst = live()[0];
    EXPECT_NEAR(burst->node()->position().x, BinPos().x, 1e-4f);
    EXPECT_NEAR(burst->node()->position().y, BinPos().y, 1e-4f);
    ASSERT_EQ(particles(burst).size(), 8u);
    for (auto* r : particles(burst)) EXPECT_EQ(r->sortingOrder, 10);
    Advance(1.0f);
    EXPECT_TRUE(live().empty());
    Fly(1);
    engine::decimal start = Coins();
    for (int i = 0; i < 400 && Coins() == start; ++i) Frames(1);
    ASSERT_NE(Coins(), start);
    ASSERT_EQ(live().size(), 1u);
    burst = live()[0];
    EXPECT_NEAR(burst->node()->position().x, Runway()->goal->node()->position().x, 1e-4f);
    for (auto* r : particles(burst)) {
        EXPECT_EQ(r->sortingOrder, templateOrder);
        EXPECT_NE(r->sprite, nullptr);
    }
}

TEST_F(RunwayTest, FiveTimesRateShowsAndPaysFiveTimesForAMinute) {
    Start();
    Put(0, 1);
    Fly(0);
    Home()->StartFiveRate();
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "10/s");
    engine::decimal before = game::CurrencyController::GetTotalCoin();
    // One lap pays 5 * 12 = 60 coins, and 3.3 s covers just the first payment. The 57 s added
    // later reach 60.3 s, just past the minute.
    Advance(3.3f);
    EXPECT_EQ(game::CurrencyController::GetTotalCoin(), before + D("60"));
    EXPECT_NEAR(Home()->fiveRate->localScale().x, 0.72f, 1e-4f);
    Advance(57.0f);
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "2/s");
    EXPECT_FALSE(game::HomeController::IsFiveRate);
}

}  // namespace

#include "game/hangar/StatsInfo.h"

namespace {

class SpeedWatchTest : public HangarFixture {};

// Turning speed x2 on and off is noticed at the next physics step: music, hangar rate and the
// statistics panel follow; the coin line follows every balance change.
TEST_F(SpeedWatchTest, BoostStartAndEndSwitchMusicAndRates) {
    std::vector<game::MusicType>& music = rec.music;
    Start();
    Home()->SpawnAPlane(2, Place(0), false);
    Drag(PlacePos(0), RunwayPos());
    engine::Node* panel = engine::Node::Create("Stats");
    auto* stats = panel->AddComponent<game::StatsInfo>();
    auto* rate = engine::Node::Create("Rate", panel)->AddComponent<engine::Text>();
    auto* total = engine::Node::Create("Total", panel)->AddComponent<engine::Text>();
    stats->earningPerSecondTxt = rate;
    stats->totalEarningTxt = total;
    stats->UpdateInfo();
    Frames(1);
    EXPECT_EQ(rate->text, "10");
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "10/s");
    music.clear();
    Utils::SetSpeedX2Time(NOW + 100);
    Frames(2);
    EXPECT_EQ(rate->text, "20");
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "20/s");
    EXPECT_EQ(music, (std::vector<game::MusicType>{game::MusicType::SpeedX2}));
    engine::SystemClock::Advance(101);
    Frames(2);
    EXPECT_EQ(rate->text, "10");
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "10/s");
    EXPECT_EQ(music, (std::vector<game::MusicType>{game::MusicType::SpeedX2, game::MusicType::MainMusic}));
    game::CurrencyController::SetTotalCoin(D("1234567"));
    EXPECT_EQ(total->text, "1.23M");
}

}  // namespace
