// The one-time booster hints: the pulsing finger, the tap on the button's place and the tap beside.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/rewards/AutoMerge.h"
#include "game/rewards/AutoMergeHelp.h"
#include "game/rewards/SpeedButton.h"
#include "game/rewards/SpeedX2Help.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace {

class BoosterHelpTest : public rewardstest::RewardsFixture {};

struct HintCase {
    const char* name;
    std::function<void()> show;
    bool* isShow;
    const char* dialog;  // what a tap on the target opens
    const char* button;  // the hangar button it points at
};

std::vector<HintCase> Hints() {
    return {{"speed x2", [] { game::SpeedX2Help::Show(); }, &game::SpeedX2Help::IsShow, "speedX2", "Speed"},
            {"auto merge", [] { game::AutoMergeHelp::Show(); }, &game::AutoMergeHelp::IsShow, "autoMerge",
             "AutoMerge"}};
}

TEST_F(BoosterHelpTest, AHintPulsesBlocksTheHangarAndATapClosesIt) {
    StartOnStack();
    for (const HintCase& c : Hints()) {
        SCOPED_TRACE(c.name);
        rec.sideDialogs.clear();
        c.show();
        Frames(1);
        game::BoosterHelp* help = OnStack<game::BoosterHelp>();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(*c.isShow);
        EXPECT_TRUE(game::HomeController::IsDialogShowed());
        // A second request while it shows opens nothing more.
        c.show();
        EXPECT_EQ(menu->TopPage()->Groups.size(), 2u);
        Advance(0.1f);
        EXPECT_LT(help->finger->localScale().x, 1.0f);
        EXPECT_GT(help->finger->localScale().x, 0.8f);

        // Beside the button: the hint closes and nothing opens.
        help->block->Click();
        Frames(1);
        EXPECT_FALSE(*c.isShow);
        EXPECT_FALSE(game::HomeController::IsDialogShowed());
        EXPECT_TRUE(rec.sideDialogs.empty());

        // On the button: the hint closes and the button acts.
        c.show();
        Frames(1);
        help = OnStack<game::BoosterHelp>();
        ASSERT_NE(help, nullptr);
        help->target->Click();
        Frames(1);
        EXPECT_FALSE(*c.isShow);
        EXPECT_EQ(OnStack<game::BoosterHelp>(), nullptr);
        EXPECT_EQ(rec.sideDialogs, (std::vector<std::string>{c.dialog}));
    }
}

TEST_F(BoosterHelpTest, TheTargetSitsOnItsButtonWhenThePlatformInsetsTheScreen) {
    // A phone with a notch and a home bar: the hangar's buttons move up into the safe area.
    engine::Canvas::SetSafeArea({0, 160, 1080, 1640});
    StartOnStack();
    for (const HintCase& c : Hints()) {
        SCOPED_TRACE(c.name);
        c.show();
        Frames(2);
        game::BoosterHelp* help = OnStack<game::BoosterHelp>();
        ASSERT_NE(help, nullptr);
        engine::Node* button = Home()->node()->Find(std::string("Canvas/Buttons/") + c.button);
        ASSERT_NE(button, nullptr);
        engine::Vector2 want = UiCenter(button), got = UiCenter(help->target->node());
        EXPECT_NEAR(got.x, want.x, 2.0f);
        EXPECT_NEAR(got.y, want.y, 2.0f);
        help->block->Click();
        Frames(1);
    }
    engine::Canvas::SetSafeArea({0, 0, 1080, 1920});
}

TEST_F(BoosterHelpTest, TheBoosterButtonsCloseTheirHintAndDoNothingDuringATutorialStep) {
    StartOnStack();
    game::SpeedX2Help::Show();
    Frames(1);
    rec.guideStep = 3;
    game::SpeedButton::Ins->OnClick();
    game::AutoMerge::Ins->OpenBuyDialog();
    EXPECT_TRUE(rec.sideDialogs.empty());
    rec.guideStep = 0;
    game::SpeedButton::Ins->OnClick();
    Frames(1);
    EXPECT_FALSE(game::SpeedX2Help::IsShow);
    EXPECT_EQ(rec.sideDialogs, (std::vector<std::string>{"speedX2"}));
}

}  // namespace
