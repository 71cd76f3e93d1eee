// The speed x2 boost through its dialog, the hangar button and the banner.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hangar/FlyPlane.h"
#include "game/hangar/GameData.h"
#include "game/rewards/SpeedAnimation.h"
#include "game/rewards/SpeedButton.h"
#include "game/rewards/SpeedX2Dialog.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace {

using game::SpeedButton;
using game::SpeedX2Dialog;
using game::Utils;

class SpeedX2Test : public rewardstest::RewardsFixture {
protected:
    SpeedX2Dialog* Open() {
        SpeedX2Dialog::Show();
        Frames(1);
        return OnStack<SpeedX2Dialog>();
    }
    bool Active(const engine::Ref<engine::Button>& b) const { return b && b->node()->activeSelf(); }
    std::string ButtonTime() const {
        SpeedButton* b = SpeedButton::Ins;
        if (!b || !b->timeText->node()->activeSelf()) return "<label>";
        EXPECT_FALSE(b->text->activeSelf());
        return b->timeText->text;
    }
    float GaugeWidth(SpeedX2Dialog* d) const {
        return d->progress->GetComponent<engine::RectTransform>()->sizeDelta().x;
    }
};

TEST_F(SpeedX2Test, FirstOpeningOffersTheFreeBoostOnceEvenWhenClosedUnused) {
    StartOnStack();
    SpeedX2Dialog* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isFirst());
    EXPECT_TRUE(Active(d->freeBtn));
    EXPECT_FALSE(Active(d->adBtn));
    EXPECT_FALSE(d->clickHelp->activeSelf());
    Advance(0.5f);
    EXPECT_TRUE(d->clickHelp->activeSelf());
    EXPECT_TRUE(game::GameData::SpeedX2Help());
    EXPECT_EQ(Events("打开窗口", "类型", "速度x2"), 1u);
    // A second Show while it is open opens nothing more.
    SpeedX2Dialog::Show();
    Frames(1);
    EXPECT_EQ(menu->TopPage()->Groups.size(), 2u);

    d->closeBtn->Click();
    Frames(1);
    EXPECT_FALSE(game::HomeController::IsDialogShowed());
    EXPECT_EQ(Utils::GetSpeedX2Time(), 0);
    d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->isFirst());
    EXPECT_FALSE(Active(d->freeBtn));
    EXPECT_TRUE(Active(d->adBtn));
}

TEST_F(SpeedX2Test, FreeBoostRunsFromNowClosesThenPlaysTheBannerAndSpeedsTheRunway) {
    StartOnStack();
    game::Plane* plane = Put(0, 1);
    Drag(PlacePos(0), RunwayPos());
    ASSERT_TRUE(plane->flying);
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "2/s");
    EXPECT_EQ(ButtonTime(), "<label>");

    SpeedX2Dialog* d = Open();
    d->freeBtn->Click();
    EXPECT_EQ(Utils::GetSpeedX2Time(), Now() + 150);
    EXPECT_EQ(ButtonTime(), "02:30");
    EXPECT_EQ(Events("双倍火力", "开启类型", "首次免费"), 1u);
    EXPECT_EQ(Events("钻石", "消耗途径", "开启加速"), 1u);
    Frames(1);
    EXPECT_EQ(OnStack<SpeedX2Dialog>(), nullptr);
    // The banner comes once the screen is calm, and removes itself after its second.
    Frames(2);
    EXPECT_NE(OnStack<game::SpeedAnimation>(), nullptr);
    Advance(1.1f);
    EXPECT_EQ(OnStack<game::SpeedAnimation>(), nullptr);

    // Laps 1.5 times as fast, the shown rate doubled, the boost's music.
    EXPECT_EQ(plane->flyPlane()->LapTime(), 4.0f);
    Frames(2);
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "4/s");
    ASSERT_FALSE(rec.music.empty());
    EXPECT_EQ(rec.music.back(), game::MusicType::SpeedX2);

    Tick(1);
    EXPECT_EQ(ButtonTime(), "02:29");
    Tick(149);
    EXPECT_EQ(ButtonTime(), "<label>");
    Frames(2);
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "2/s");
    EXPECT_EQ(rec.music.back(), game::MusicType::MainMusic);
}

TEST_F(SpeedX2Test, EachVideoAddsAHundredFiftySecondsAfterWhatIsLeftAndKeepsTheDialogOpen) {
    game::GameData::SetSpeedX2Help(true);
    Utils::SetSpeedX2Time(engine::SystemClock::Now() + 100);
    StartOnStack();
    SpeedX2Dialog* d = Open();
    ASSERT_TRUE(Active(d->adBtn));
    EXPECT_EQ(Text(d->timer), "01:40");

    // Not completed: nothing added, but the click's event is reported.
    d->adBtn->Click();
    FinishVideo(false);
    EXPECT_EQ(Utils::X2SurplusTime(), 100);
    EXPECT_EQ(Events("双倍火力", "开启类型", "观看视频"), 1u);

    d->adBtn->Click();
    FinishVideo(true);
    EXPECT_EQ(Utils::GetSpeedX2Time(), Now() + 250);
    EXPECT_EQ(Text(d->timer), "04:10");
    EXPECT_FLOAT_EQ(GaugeWidth(d), 250.0f / 1200.0f * 890.0f);
    EXPECT_EQ(ButtonTime(), "04:10");
    Frames(2);
    EXPECT_EQ(OnStack<SpeedX2Dialog>(), d) << "a running boost keeps the dialog open for more";
    EXPECT_EQ(OnStack<game::SpeedAnimation>(), nullptr);
    // The needle turns to 90 - 180 x fill degrees over a second.
    Advance(1.1f);
    EXPECT_NEAR(d->pointer->localRotation(), 90.0f - 180.0f * (250.0f / 1200.0f), 0.05f);
    Tick(1);
    EXPECT_EQ(Text(d->timer), "04:09");
}

TEST_F(SpeedX2Test, FromAnHourUpBothCountdownsShowHoursAndTheGaugeStaysFull) {
    game::GameData::SetSpeedX2Help(true);
    Utils::SetSpeedX2Time(engine::SystemClock::Now() + 3600 - 150);
    StartOnStack();
    SpeedX2Dialog* d = Open();
    EXPECT_EQ(Text(d->timer), "57:30");
    d->adBtn->Click();
    FinishVideo(true);
    EXPECT_EQ(Text(d->timer), "01:00:00");
    EXPECT_EQ(ButtonTime(), "01:00:00");
    EXPECT_FLOAT_EQ(GaugeWidth(d), 890.0f);
    Advance(1.1f);
    EXPECT_NEAR(d->pointer->localRotation(), -90.0f, 0.05f);
}

TEST_F(SpeedX2Test, TheBoostSurvivesARestartAndAClockMovedBackNeverShowsANegativeTime) {
    StartOnStack();
    Utils::SetSpeedX2Time(Now() + 150);
    RestartOnStack(40);
    EXPECT_EQ(ButtonTime(), "01:50");
    EXPECT_TRUE(Utils::IsSpeedX2());
    RestartOnStack(200);
    EXPECT_EQ(ButtonTime(), "<label>");
    EXPECT_FALSE(Utils::IsSpeedX2());
    // An expired boost extended from its dialog starts from now, not from the old end.
    game::GameData::SetSpeedX2Help(true);
    SpeedX2Dialog* d = Open();
    d->adBtn->Click();
    FinishVideo(true);
    EXPECT_EQ(Utils::GetSpeedX2Time(), Now() + 150);
}

}  // namespace
