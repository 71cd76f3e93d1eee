#include <gtest/gtest.h>

#include "game/hangar/CUtils.h"
#include "game/hangar/FlyPlane.h"
#include "game/hangar/GiftBox.h"
#include "game/hangar/SaveObject.h"
#include "tests/game/hangar/HangarFixture.h"

using namespace hangartest;
using game::Utils;

namespace {

class SaveLoadTest : public HangarFixture {
protected:
    game::Plane* Put(int place, int level) { return Home()->SpawnAPlane(level - 1, Place(place), false); }
    std::string Stored() const { return game::CPlayerPrefs::GetString("saved_list_planes", "<none>"); }
};

TEST_F(SaveLoadTest, PauseWritesTheExactRecordAndARestartRestoresIt) {
    Start();
    Put(0, 3);
    Home()->SpawnABox(Place(2), 0, false);
    Advance(0.5f);
    Drag(PlacePos(0), RunwayPos());
    ASSERT_TRUE(PlaneAt(0)->flying);
    eng->NotifyPause(true);
    EXPECT_EQ(
        Stored(),
        R"({"listPlanes":[{"level":3,"flying":true,"parkingIndex":0}],"listBoxes":[{"planeLevel":1,"parkingIndex":2,"higherBox":false}]})");
    Restart();
    Advance(0.2f);
    ASSERT_NE(PlaneAt(0), nullptr);
    EXPECT_EQ(PlaneAt(0)->level, 3);
    EXPECT_TRUE(PlaneAt(0)->flying);
    EXPECT_EQ(Runway()->numRun, 1);
    ASSERT_NE(Place(2)->GetBox(), nullptr);
    // A restored plain box opens by itself 3 s after loading and leaves its plane 0.5 s later.
    Advance(2.7f);
    ASSERT_NE(Place(2)->GetBox(), nullptr);
    EXPECT_FALSE(Place(2)->GetBox()->opened());
    Advance(0.2f);
    ASSERT_NE(Place(2)->GetBox(), nullptr);
    EXPECT_TRUE(Place(2)->GetBox()->opened());
    Advance(0.5f);
    EXPECT_EQ(Place(2)->GetBox(), nullptr);
    ASSERT_NE(PlaneAt(2), nullptr);
    EXPECT_EQ(PlaneAt(2)->level, 1);
    // Quit writes the same record form.
    eng->Quit();
    EXPECT_EQ(
        Stored(),
        R"({"listPlanes":[{"level":3,"flying":true,"parkingIndex":0},{"level":1,"flying":false,"parkingIndex":2}],"listBoxes":[]})");
}

// Pause and quit keep the moment as local seconds (with fractions) in the plain store under
// "offline_earning_time" as a round-trip double text.
TEST_F(SaveLoadTest, PauseAndQuitStoreTheLocalMomentInThePlainStore) {
    Start();
    struct Case {
        const char* name;
        int64_t ms;
        int offset;
        bool quit;
    };
    const Case cases[] = {{"pause, UTC+8", NOW * 1000 + 250, 8 * 3600, false},
                          {"quit, UTC-5", NOW * 1000 + 500, -5 * 3600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SystemClock::SetManualMilliseconds(c.ms, c.offset);
        if (c.quit)
            eng->Quit();
        else
            eng->NotifyPause(true);
        std::string text = engine::PlayerPrefs::GetString("offline_earning_time", "<none>");
        EXPECT_EQ(text, game::CPlayerPrefs::DoubleToString(static_cast<double>(c.ms) / 1000.0 + c.offset));
        EXPECT_DOUBLE_EQ(game::CUtils::GetActionDeltaTime("offline_earning"), 0.0);
        engine::SystemClock::SetManualMilliseconds(c.ms + 90000, c.offset);
        EXPECT_DOUBLE_EQ(game::CUtils::GetActionDeltaTime("offline_earning"), 90.0);
        if (!c.quit) eng->NotifyPause(false);
    }
}

TEST_F(SaveLoadTest, FlyingPlanesTakeOffStaggeredAndTheOfflineCheckFollows) {
    Utils::SetReturnedPlane();
    game::CPlayerPrefs::SetString(
        "saved_list_planes",
        R"({"listPlanes":[{"level":1,"flying":true,"parkingIndex":0},{"level":2,"flying":false,"parkingIndex":1},)"
        R"({"level":2,"flying":true,"parkingIndex":2},{"level":3,"flying":true,"parkingIndex":3},)"
        R"({"level":5,"flying":true,"parkingIndex":3},{"level":4,"flying":true,"parkingIndex":9}],)"
        R"("listBoxes":[{"planeLevel":2,"parkingIndex":1,"higherBox":false}]})");
    engine::SystemClock::SetManual(NOW - 120, 0);
    game::CUtils::SetActionTime("offline_earning");
    engine::SystemClock::SetManual(NOW, 0);
    Start();
    // Planes 0, 2 and 3 take off at 0, 0.3 and 0.6 s; the second entry for place 3 and place 9 are dropped.
    auto flyingCount = [&] {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += PlaneAt(i) && PlaneAt(i)->flying;
        return n;
    };
    EXPECT_EQ(PlaneAt(3)->level, 3);
    EXPECT_EQ(Place(1)->GetBox(), nullptr);
    const std::pair<float, int> steps[] = {{0.1f, 1}, {0.28f, 1}, {0.34f, 2}, {0.58f, 2}, {0.64f, 3}};
    for (auto [t, n] : steps) {
        Advance(t - now());
        EXPECT_EQ(flyingCount(), n) << "at " << now();
    }
    EXPECT_TRUE(offline.empty());
    Advance(1.0f - now());
    ASSERT_EQ(offline.size(), 1u);
    EXPECT_NEAR(offline[0].first, 0.9f, 0.05f);
    EXPECT_EQ(offline[0].second, 120);
    EXPECT_EQ(Runway()->EarningPerSec(), D("17"));
}

// A saved flying plane that the player sends off (or merges) before its staggered take-off comes
// does not take off a second time.
TEST_F(SaveLoadTest, APlaneAlreadySentOffBeforeItsStaggeredTakeOffFliesOnce) {
    Utils::SetUnlockedPlaneLevel(3);
    game::CPlayerPrefs::SetString(
        "saved_list_planes",
        R"({"listPlanes":[{"level":1,"flying":true,"parkingIndex":0},{"level":3,"flying":true,"parkingIndex":1},)"
        R"({"level":2,"flying":true,"parkingIndex":2},{"level":2,"flying":false,"parkingIndex":3}],"listBoxes":[]})");
    Start();
    // Place 1 would take off at 0.3 s and place 2 at 0.6 s.
    engine::Ref<game::Plane> early(PlaneAt(1));
    Drag(PlacePos(1), RunwayPos());
    ASSERT_TRUE(early->flying);
    DragPlace(3, 2);
    ASSERT_TRUE(PlaneAt(2)->isMerging());
    Advance(1.0f);
    EXPECT_EQ(PlaneAt(2)->level, 3);
    EXPECT_FALSE(PlaneAt(2)->flying);
    EXPECT_EQ(Runway()->numRun, 2);
    EXPECT_EQ(Runway()->EarningPerSec(), D("12"));
    int copies = 0;
    for (auto* c : screen->GetComponentsInChildren<game::FlyPlane>(true))
        copies += !c->node()->IsDestroying();
    EXPECT_EQ(copies, 2);
    Tap(PlacePos(1));
    Advance(1.0f);
    EXPECT_FALSE(early->flying);
    EXPECT_EQ(Runway()->numRun, 1);
    EXPECT_EQ(Runway()->EarningPerSec(), D("2"));
}

TEST_F(SaveLoadTest, OfflineEarningsNeedMoreThanSixtySecondsAndAnEarningRunway) {
    Utils::SetReturnedPlane();
    Start();
    Home()->SpawnAPlane(0, Place(0), false);
    struct Case {
        int away;
        bool flying;
        bool offered;
    };
    const Case cases[] = {{60, true, false}, {61, true, true}, {600, false, false}};
    for (const Case& c : cases) {
        if (PlaneAt(0)->flying != c.flying) {
            if (c.flying)
                Drag(PlacePos(0), RunwayPos());
            else
                Tap(PlacePos(0));
            Advance(1.0f);
        }
        offline.clear();
        eng->NotifyPause(true);
        engine::SystemClock::Advance(c.away);
        eng->NotifyPause(false);
        Frames(2);
        EXPECT_EQ(offline.size(), c.offered ? 1u : 0u) << c.away;
        if (c.offered) {
            EXPECT_EQ(offline[0].second, c.away);
        }
    }
}

TEST_F(SaveLoadTest, UnreadableRecordStartsAnEmptyHangar) {
    // Three ways to fail: no JSON at all, an array at the top, and an object whose listPlanes is a
    // number.
    for (const char* text : {"not json", "[1,2]", R"({"listPlanes":5})"}) {
        SCOPED_TRACE(text);
        FreshEngine();
        game::CPlayerPrefs::SetString("saved_list_planes", text);
        engine::LogCapture log;
        Start();
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(Place(i)->IsEmpty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Saved hangar"));
    }
}

TEST(SaveObjectText, RoundTripAndDefaults) {
    game::SaveObject s;
    // Numbers and flags differ between entries, so swapped or lost members would show in the text.
    s.listPlanes = {{7, false, 3}, {1, true, 0}};
    s.listBoxes = {{2, 5, true}};
    auto back = game::SaveObject::FromJson(s.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), s.ToJson());
    EXPECT_EQ(game::SaveObject().ToJson(), game::SaveObject::EMPTY);
    EXPECT_FALSE(game::SaveObject::FromJson("{oops"));
}

}  // namespace

namespace {

class LanguageRebuildTest : public HangarFixture {};

TEST_F(LanguageRebuildTest, RebuiltScreenKeepsTheHangarAndSkipsTheOfflineOffer) {
    Utils::SetReturnedPlane();
    Start();
    Home()->SpawnAPlane(1, Place(1), false);
    Drag(PlacePos(1), RunwayPos());
    eng->NotifyPause(true);
    engine::SystemClock::Advance(500);
    eng->NotifyPause(false);
    Frames(2);
    ASSERT_EQ(offline.size(), 1u);
    // The last pause is now long ago: a plain restart would offer offline earnings again.
    engine::SystemClock::Advance(500);
    Home()->PrepareLanguageRebuild();
    engine::Destroy(screen);
    Frames(1);
    offline.clear();
    screen = BuildScreen();
    Advance(1.0f);
    ASSERT_NE(PlaneAt(1), nullptr);
    EXPECT_TRUE(PlaneAt(1)->flying);
    EXPECT_TRUE(offline.empty());
}

// A five-times rate still running when the screen is rebuilt ends on time on the new screen.
TEST_F(LanguageRebuildTest, FiveTimesRateEndsOnTimeAcrossARebuild) {
    Start();
    Home()->SpawnAPlane(0, Place(0), false);
    Drag(PlacePos(0), RunwayPos());
    Home()->StartFiveRate();
    Advance(20.0f);
    Home()->PrepareLanguageRebuild();
    engine::Destroy(screen);
    Frames(1);
    screen = BuildScreen();
    Advance(1.0f);
    ASSERT_TRUE(PlaneAt(0) && PlaneAt(0)->flying);
    EXPECT_TRUE(game::HomeController::IsFiveRate);
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "10/s");
    EXPECT_NEAR(Home()->fiveRate->localScale().x, 0.72f, 1e-4f);
    Advance(39.5f);
    EXPECT_FALSE(game::HomeController::IsFiveRate);
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "2/s");
}

}  // namespace
