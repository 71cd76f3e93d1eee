#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/hangar/CurrencyController.h"
#include "tests/game/rewards/TutorialFixture.h"

using namespace hangartest;
using game::HomeController;
using game::Utils;
using Kind = game::HomeController::TipKind;

namespace {

class HomeHintTest : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        FinishTutorial();
    }
    // Puts a plane of level on the place, grounded or flying.
    game::Plane* Put(int place, int level, bool flying = false) {
        game::Plane* p = Home()->SpawnAPlane(level - 1, Place(place), false);
        if (flying) p->StartFly();
        return p;
    }
    Kind Tip() const { return Home()->tipKind(); }
};

TEST_F(HomeHintTest, ABurstOfActionsGivesOneCheckOneAndAHalfSecondsAfterTheLast) {
    StartWithGuide();
    Advance(2.0f);
    ASSERT_EQ(Tip(), Kind::Buy);
    // Three purchases 0.4 s apart: each hides the buy finger and asks again.
    for (int i = 0; i < 3; ++i) {
        TapBuy();
        EXPECT_EQ(Tip(), Kind::None);
        Advance(0.4f);
    }
    // The last purchase was 0.4 s ago; the first 1.2 s ago. Its pair of level-1 planes is merge work.
    Advance(1.0f);
    EXPECT_EQ(Tip(), Kind::None);
    Advance(0.2f);
    EXPECT_EQ(Tip(), Kind::Merge);
    EXPECT_TRUE(Home()->fingerTip->activeSelf());
    EXPECT_FALSE(Home()->fingerBuy->activeSelf());
}

// Merge beats buy, buy beats fly; the finger starts at the grounded plane.
TEST_F(HomeHintTest, PriorityMergeThenBuyThenFly) {
    const struct {
        const char* name;
        std::vector<std::pair<int, bool>> planes;  // level per place 0.., flying
        const char* coins;
        Kind kind;
        int from, to;
    } cases[] = {
        {"pair on the ground", {{1, false}, {2, false}, {2, false}}, "10000", Kind::Merge, 1, 2},
        {"first of the pair flying", {{2, true}, {2, false}}, "10000", Kind::Merge, 1, 0},
        {"no pair, coins", {{1, false}, {2, false}}, "10000", Kind::Buy, -1, -1},
        {"no pair, no coins", {{1, true}, {2, false}}, "0", Kind::Fly, 1, -1},
        {"nothing on the ground", {{1, true}, {2, true}}, "0", Kind::None, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartWithGuide();
        game::CurrencyController::SetTotalCoin(D(c.coins));
        for (size_t i = 0; i < c.planes.size(); ++i)
            Put(static_cast<int>(i), c.planes[i].first, c.planes[i].second);
        Home()->GetTip();
        Advance(1.6f);
        EXPECT_EQ(Tip(), c.kind);
        EXPECT_EQ(Home()->tipFromPlace(), c.from);
        EXPECT_EQ(Home()->tipToPlace(), c.to);
    }
}

TEST_F(HomeHintTest, AFullRunwayOrAutomaticMergingShowsNoFinger) {
    StartWithGuide();
    game::CurrencyController::SetTotalCoin(D("0"));
    for (int i = 0; i < 4; ++i) Put(i, i + 1, i < 3);
    Put(3, 4, false);
    Advance(2.0f);
    EXPECT_EQ(Tip(), Kind::Fly);
    Home()->HideTip();
    Home()->PauseTip = true;
    Home()->GetTip();
    Advance(1.6f);
    EXPECT_EQ(Tip(), Kind::None);
    Home()->PauseTip = false;
    PlaneAt(3)->StartFly();
    ASSERT_TRUE(Runway()->IsFull());
    Home()->GetTip();
    Advance(1.6f);
    EXPECT_EQ(Tip(), Kind::None);
}

TEST_F(HomeHintTest, DraggingAPlaneOfTheHintHidesItAndOthersLeaveIt) {
    StartWithGuide();
    Put(0, 2);
    Put(1, 2);
    Put(2, 1);
    Advance(1.6f);
    ASSERT_EQ(Tip(), Kind::Merge);
    Home()->HideTip(PlaneAt(2));
    EXPECT_EQ(Tip(), Kind::Merge);
    Home()->HideTip(PlaneAt(1));
    EXPECT_EQ(Tip(), Kind::None);
    EXPECT_FALSE(Home()->fingerTip->activeSelf());
}

// Every side button opens its dialog through the dialogs seam, except while a tutorial step shows
// (then only the settings open).
TEST_F(HomeHintTest, EachButtonOpensItsDialogAndNoneDuringATutorialStep) {
    // Button nodes of the screen and the dialog each opens.
    const std::pair<const char*, const char*> buttons[] = {
        {"Canvas/Buttons/Speed", "speedX2"},  {"Canvas/Buttons/AutoMerge", "autoMerge"},
        {"Canvas/Buttons/Spin", "luckySpin"}, {"Canvas/Buttons/Tasks", "tasks"},
        {"Canvas/Buttons/SignIn", "sign"},    {"Canvas/Buttons/Career", "career"},
        {"Canvas/Buttons/Shop", "shop"},      {"Canvas/Buttons/RubyShop", "rubyShop"},
        {"Canvas/Settings", "settings"}};
    auto tapAll = [&] {
        for (auto& [path, name] : buttons) {
            engine::Node* b = screen->Find(path);
            ASSERT_TRUE(b) << path;
            engine::Vector2 p = UiCenter(b);
            eng->input().PointerDown(p);
            Frames(1);
            eng->input().PointerUp(p);
            Frames(1);
        }
    };
    StartWithGuide();
    std::vector<std::string> expected;
    for (auto& [path, name] : buttons) expected.push_back(name);
    tapAll();
    EXPECT_EQ(rec.sideDialogs, expected);

    // A new player at the buy step: nothing opens but the settings.
    rec.sideDialogs.clear();
    TearDown();
    SetUp();
    Utils::Reset();
    engine::PlayerPrefs::DeleteAll();
    StartWithGuide();
    Advance(0.6f);
    ASSERT_EQ(Guide()->ShowGuide, 1);
    tapAll();
    EXPECT_EQ(rec.sideDialogs, std::vector<std::string>{"settings"});
}

}  // namespace
