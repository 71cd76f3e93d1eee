#include <gtest/gtest.h>

#include "game/hangar/FlyPlane.h"
#include "tests/game/rewards/TutorialFixture.h"

using namespace hangartest;
using game::Utils;

namespace {

class GuideManagerTest : public TutorialFixture {
protected:
    int PlaneCount() const {
        int n = 0;
        for (int i = 0; i < Parking()->PlaceCount(); ++i) n += PlaneAt(i) != nullptr;
        return n;
    }
    // Plays the tutorial's first `steps` steps as a player would, waiting for each hint.
    void PlaySteps(int steps) {
        ASSERT_TRUE(AdvanceUntil([&] { return Step() == 1; }, 1.0f));
        if (steps < 1) return;
        TapBuy();
        ASSERT_TRUE(AdvanceUntil([&] { return Step() == 1; }, 1.5f));
        TapBuy();
        ASSERT_TRUE(AdvanceUntil([&] { return Step() == 2; }, 1.5f));
        if (steps < 2) return;
        DragPlace(Guide()->HintFromPlace(), Guide()->HintToPlace());
        ASSERT_TRUE(AdvanceUntil([&] { return Step() == 3; }, 1.5f));
        if (steps < 3) return;
        Drag(PlacePos(Guide()->HintFromPlace()), RunwayPos());
        ASSERT_TRUE(AdvanceUntil([&] { return Step() == 4; }, 3.5f));
    }
};

TEST_F(GuideManagerTest, NewPlayerIsLedThroughTheFourStepsEachHintHiddenWhenThePlayerActs) {
    StartWithGuide();
    EXPECT_EQ(Step(), 0);
    Advance(0.4f);
    EXPECT_EQ(Step(), 0) << "the first hint comes 0.5 s after the screen starts";
    Advance(0.2f);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Shown(), "buy");

    // Step 1: one purchase keeps the buy hint; the second hides it at once.
    TapBuy();
    EXPECT_EQ(Utils::GetBuyedPlane(), 1);
    EXPECT_EQ(Step(), 1);
    TapBuy();
    EXPECT_EQ(PlaneCount(), 2);
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Shown(), "");
    Advance(0.9f);
    EXPECT_EQ(Step(), 0);
    Advance(0.2f);
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(Shown(), "merge");
    EXPECT_EQ(Guide()->HintFromPlace(), 1);
    EXPECT_EQ(Guide()->HintToPlace(), 0);

    // During step 2 the buy button, the sell bin and the runway refuse.
    TapBuy();
    EXPECT_EQ(PlaneCount(), 2);
    Drag(PlacePos(1), BinPos());
    Drag(PlacePos(1), RunwayPos());
    EXPECT_EQ(PlaneCount(), 2);
    EXPECT_FALSE(PlaneAt(1)->flying);
    EXPECT_EQ(Step(), 2);

    // The merge hides the hint; the runway step follows a second later.
    DragPlace(1, 0);
    EXPECT_TRUE(Utils::GetMergedPlane());
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Shown(), "");
    Advance(1.1f);
    EXPECT_EQ(Step(), 3);
    EXPECT_EQ(Shown(), "start");
    ASSERT_NE(PlaneAt(0), nullptr);
    EXPECT_EQ(PlaneAt(0)->level, 2);
    EXPECT_EQ(Guide()->HintFromPlace(), 0);

    // During step 3 selling is refused; the take-off hides the hint; the call-back step follows 3 s later.
    TapBuy();
    Drag(PlacePos(0), BinPos());
    EXPECT_EQ(PlaneCount(), 1);
    Drag(PlacePos(0), RunwayPos());
    EXPECT_TRUE(PlaneAt(0)->flying);
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Shown(), "");
    Advance(2.9f);
    EXPECT_EQ(Step(), 0);
    Advance(0.2f);
    EXPECT_EQ(Step(), 4);
    EXPECT_EQ(Shown(), "return");
    EXPECT_EQ(Guide()->HintFromPlace(), 0);
    EXPECT_FALSE(Utils::IsGuideDone());

    // Step 4: the call-back starts; the tutorial ends only when the plane is back.
    Tap(PlacePos(0));
    ASSERT_TRUE(PlaneAt(0)->flyPlane() != nullptr && PlaneAt(0)->flyPlane()->returning);
    EXPECT_FALSE(Utils::IsGuideDone());
    ASSERT_TRUE(AdvanceUntil([] { return Utils::IsGuideDone(); }, 10.0f));
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Shown(), "");
    Advance(2.0f);
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Shown(), "");
}

// A restart resumes at the first step not done, with its hint.
TEST_F(GuideManagerTest, RestartResumesAtTheFirstStepNotDone) {
    const struct {
        int played;
        int step;
        const char* shown;
    } cases[] = {{0, 1, "buy"}, {1, 2, "merge"}, {2, 3, "start"}, {3, 4, "return"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.played);
        TearDown();
        SetUp();
        StartWithGuide();
        PlaySteps(c.played);
        RestartWithGuide();
        // A plane saved as flying takes off again on load, which asks for the take-off's 3 s wait.
        ASSERT_TRUE(AdvanceUntil([&] { return Step() == c.step; }, c.step == 4 ? 3.5f : 1.0f));
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(GuideManagerTest, OnlyTheLastOfOverlappingRequestsReEvaluates) {
    StartWithGuide();
    Advance(0.6f);
    ASSERT_EQ(Step(), 1);
    Guide()->HideGuides();
    // Three requests within 0.6 s: nothing 1 s after the first, the hint 1 s after the last.
    Guide()->UpdateAfter(1.0f);
    Advance(0.3f);
    Guide()->UpdateAfter(1.0f);
    Advance(0.3f);
    Guide()->UpdateAfter(1.0f);
    Advance(0.9f);
    EXPECT_EQ(Step(), 0);
    Advance(0.2f);
    EXPECT_EQ(Step(), 1);
}

TEST_F(GuideManagerTest, AnOpenDialogDelaysTheHintUntilItCloses) {
    StartWithGuide();
    dialogOpen = true;
    Advance(3.0f);
    EXPECT_EQ(Step(), 0);
    dialogOpen = false;
    Advance(0.55f);
    EXPECT_EQ(Step(), 1);
}

TEST_F(GuideManagerTest, NoHintOnceTheTutorialIsDone) {
    FinishTutorial();
    StartWithGuide();
    Advance(1.0f);
    EXPECT_EQ(Step(), 0);
    Guide()->UpdateAfter(0.1f);
    Advance(0.5f);
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Shown(), "");
}

// Hiding the screen stops its routines; the pending request must not block later ones.
TEST_F(GuideManagerTest, AScreenHiddenWhileARequestWaitsAsksAgainWhenShown) {
    StartWithGuide();
    screen->SetActive(false);
    Advance(1.0f);
    EXPECT_EQ(Step(), 0);
    screen->SetActive(true);
    Advance(0.6f);
    EXPECT_EQ(Step(), 1);
    Guide()->HideGuides();
    Guide()->UpdateAfter(0.2f);
    Advance(0.3f);
    EXPECT_EQ(Step(), 1);
}

}  // namespace
