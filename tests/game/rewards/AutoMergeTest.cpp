// The auto-merge booster: its merge rounds, its stored end, its button and its dialog.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/security/PlayerPrefsAES.h"
#include "game/hangar/GameData.h"
#include "game/hangar/Plane.h"
#include "game/hangar/PlaneSprite.h"
#include "game/rewards/AutoMerge.h"
#include "game/rewards/AutoMergeDialog.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace {

using game::AutoMerge;
using game::AutoMergeDialog;

class AutoMergeTest : public rewardstest::RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        game::Utils::SetUnlockedPlaneLevel(8);
    }
    AutoMerge* AM() const { return AutoMerge::Ins; }
    std::vector<int> Levels(int places) const {
        std::vector<int> out;
        for (int i = 0; i < places; ++i) out.push_back(LevelAt(i));
        return out;
    }
    std::string ButtonTime() const {
        if (!AM()->timeText->node()->activeSelf()) return "<label>";
        EXPECT_FALSE(AM()->text->activeSelf());
        return AM()->timeText->text;
    }
};

TEST_F(AutoMergeTest, EachRoundMergesOnePairPerLevelInPlaceOrder) {
    game::Utils::SetNumOfPlaces(8);
    StartOnStack();
    const int levels[] = {3, 3, 3, 5, 5};
    for (int i = 0; i < 5; ++i) Put(i, levels[i]);
    AM()->AddMergeTime(180);
    EXPECT_TRUE(AM()->IsRunning());
    EXPECT_TRUE(Home()->PauseTip);
    Advance(0.9f);
    // The first round runs at once; each merged plane lands on the first plane's place.
    EXPECT_EQ(Levels(5), (std::vector<int>{4, 0, 3, 6, 0}));
    // The lone level-3 plane waits for another one.
    Tick(2);
    EXPECT_EQ(Levels(5), (std::vector<int>{4, 0, 3, 6, 0}));
    Put(4, 3);
    Tick(1);
    EXPECT_EQ(Levels(5), (std::vector<int>{4, 0, 4, 6, 0}));
    Tick(1);
    EXPECT_EQ(Levels(5), (std::vector<int>{5, 0, 0, 6, 0}));
}

TEST_F(AutoMergeTest, PlanesOfTheTopLevelAreNeverPaired) {
    StartOnStack();
    int top = game::PlaneSprite::PlaneCount();
    ASSERT_GT(top, 1);
    game::Utils::SetUnlockedPlaneLevel(top);
    Put(0, top);
    Put(1, top);
    AM()->AddMergeTime(180);
    Tick(3);
    EXPECT_EQ(Levels(2), (std::vector<int>{top, top}));
}

TEST_F(AutoMergeTest, AGrantWhileRunningIsIgnoredAndTheRunEndsOnTime) {
    StartOnStack();
    int64_t start = Now();
    AM()->AddMergeTime(180);
    EXPECT_EQ(framework::PlayerPrefsAES::GetLong(AutoMerge::KEY, 0), start + 180);
    Tick(60);
    AM()->AddMergeTime(180);
    EXPECT_EQ(AM()->EndTime(), start + 180);
    EXPECT_EQ(framework::PlayerPrefsAES::GetLong(AutoMerge::KEY, 0), start + 180);
    EXPECT_EQ(AM()->SurplusTime(), 120);
    EXPECT_EQ(ButtonTime(), "02:00");
    int restarts = rec.hintRestarts;
    Tick(120);
    EXPECT_FALSE(AM()->IsRunning());
    EXPECT_EQ(AM()->SurplusTime(), 0);
    EXPECT_EQ(ButtonTime(), "<label>");
    EXPECT_FALSE(Home()->PauseTip);
    EXPECT_EQ(rec.hintRestarts, restarts + 1);
    // Once over, a new grant runs again.
    AM()->AddMergeTime(180);
    EXPECT_TRUE(AM()->IsRunning());
}

TEST_F(AutoMergeTest, ARestartResumesTheSecondsLeftOrStaysIdleAfterTheEnd) {
    StartOnStack();
    AM()->AddMergeTime(100);
    RestartOnStack(30);
    EXPECT_TRUE(AM()->IsRunning());
    EXPECT_EQ(AM()->SurplusTime(), 70);
    EXPECT_EQ(ButtonTime(), "01:10");
    Put(0, 2);
    Put(1, 2);
    Tick(2);
    EXPECT_EQ(LevelAt(0), 3) << "the resumed run merges";
    RestartOnStack(200);
    EXPECT_FALSE(AM()->IsRunning());
    EXPECT_EQ(ButtonTime(), "<label>");
    // A clock moved back an hour after a grant resumes no more than one grant's seconds.
    AM()->AddMergeTime(180);
    engine::LogCapture log;
    RestartOnStack(-3600);
    EXPECT_TRUE(AM()->IsRunning());
    EXPECT_EQ(AM()->SurplusTime(), 180);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[AutoMerge]"));
}

TEST_F(AutoMergeTest, AnUnreadableStoredEndReadsAsIdleWithOneErrorLine) {
    framework::PlayerPrefsAES::SetString(AutoMerge::KEY, "soon");
    engine::LogCapture log;
    StartOnStack();
    EXPECT_FALSE(AM()->IsRunning());
    EXPECT_EQ(ButtonTime(), "<label>");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AutoMergeTime"));
}

TEST_F(AutoMergeTest, TheButtonOpensTheDialogOrSaysItIsRunning) {
    StartOnStack();
    rec.guideStep = 2;
    AM()->OpenBuyDialog();
    EXPECT_TRUE(rec.sideDialogs.empty()) << "nothing during a tutorial step";
    rec.guideStep = 0;
    AM()->OpenBuyDialog();
    EXPECT_EQ(rec.sideDialogs, (std::vector<std::string>{"autoMerge"}));
    AM()->AddMergeTime(180);
    AM()->OpenBuyDialog();
    EXPECT_EQ(rec.sideDialogs.size(), 1u);
    EXPECT_EQ(rec.toasts, (std::vector<std::string>{framework::LocalizedUtil::t("AutoOpen")}));
}

TEST_F(AutoMergeTest, TheDialogGivesTheFirstRunFreeThenOneRunPerVideo) {
    StartOnStack();
    AutoMergeDialog::Show();
    Frames(1);
    AutoMergeDialog* d = OnStack<AutoMergeDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isFirst());
    EXPECT_TRUE(d->freeBtn->node()->activeSelf());
    EXPECT_FALSE(d->adBtn->node()->activeSelf());
    EXPECT_TRUE(game::GameData::AutoMergeHelp());
    EXPECT_EQ(Events("打开窗口", "类型", "自动合成"), 1u);
    d->freeBtn->Click();
    EXPECT_TRUE(AM()->IsRunning());
    EXPECT_EQ(AM()->SurplusTime(), 180);
    EXPECT_EQ(Events("自动合成", "开启类型", "首次免费"), 1u);
    Frames(1);
    EXPECT_EQ(OnStack<AutoMergeDialog>(), nullptr);
    // The free use asks for the speed x2 hint two seconds later.
    Advance(2.1f);
    EXPECT_EQ(rec.speedX2Help, 1);

    Tick(180);
    ASSERT_FALSE(AM()->IsRunning());
    AutoMergeDialog::Show();
    Frames(1);
    d = OnStack<AutoMergeDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->isFirst());
    EXPECT_TRUE(d->adBtn->node()->activeSelf());
    d->adBtn->Click();
    EXPECT_EQ(Events("自动合成", "开启类型", "观看视频"), 1u);
    FinishVideo(false);
    EXPECT_FALSE(AM()->IsRunning());
    d->adBtn->Click();
    FinishVideo(true);
    EXPECT_TRUE(AM()->IsRunning());
    Frames(1);
    EXPECT_EQ(OnStack<AutoMergeDialog>(), nullptr);
}

}  // namespace
