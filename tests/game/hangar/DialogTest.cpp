#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UIPage.h"
#include "game/hangar/MergePlane.h"
#include "game/hangar/PlaneSprite.h"
#include "game/hangar/PlayerLevel.h"
#include "tests/game/hangar/HangarFixture.h"

using namespace hangartest;
using game::PlayerLevel;
using game::Utils;

namespace {

class TestMenu final : public framework::UIMod<TestMenu> {};

// The hangar opened on a real menu stack (as the game does): the new-plane dialog goes on the
// stack, and the dialog-open test reads the stack.
class DialogTest : public HangarFixture {
protected:
    void SetUp() override {
        HangarFixture::SetUp();
        rec.realMenuStack = true;
        rec.realMergeDialog = true;
    }
    void TearDown() override {
        framework::UIModBase::ResetMain();
        HangarFixture::TearDown();
    }
    void StartOnStack() {
        engine::Node* menuNode = engine::Node::Create("ModMenu");
        menuNode->AddComponent<engine::RectTransform>();
        menuNode->AddComponent<engine::Canvas>();
        menu = menuNode->AddComponent<TestMenu>();
        menu->Overlay({"UI/BaseUI"});
        ASSERT_NE(Home(), nullptr);
        InstallRecorders(Home()->seams(), rec);
        Frames(1);
    }
    game::Plane* Put(int place, int level) { return Home()->SpawnAPlane(level - 1, Place(place), false); }
    // Two planes of that level merged by a drag from place a onto place b.
    void MergeLevel(int level, int a, int b) {
        Put(a, level);
        Put(b, level);
        DragPlace(a, b);
        Advance(0.6f);
        if (engine::Node* n = Place(b)->Content()) engine::Destroy(n);
        Frames(1);
    }
    TestMenu* menu = nullptr;
};

TEST_F(DialogTest, HangarOnTheStackKeepsItsWorldLayout) {
    StartOnStack();
    EXPECT_FALSE(game::HomeController::IsDialogShowed());
    EXPECT_NEAR(PlacePos(0).x, -3.48f, 1e-4f);
    EXPECT_NEAR(PlacePos(0).y, 1.45f, 1e-4f);
    EXPECT_NEAR(RunwayPos().x, 2.2f, 1e-4f);
    // The buy button still takes the pointer.
    TapBuy();
    EXPECT_NE(PlaneAt(0), nullptr);
}

TEST_F(DialogTest, TenPointsReachLevelTwoAndTheBonusOpensOnACalmScreen) {
    Utils::SetUnlockedPlaneLevel(4);
    StartOnStack();
    // Three merges of level 3 (3 points each) and one of level 1 (1 point): exactly 10.
    MergeLevel(3, 0, 1);
    MergeLevel(3, 0, 1);
    MergeLevel(3, 2, 3);
    EXPECT_EQ(PlayerLevel::GetXPPoint(), 9);
    EXPECT_EQ(PlayerLevel::GetPlayerLevel(), 1);
    Put(0, 1);
    Put(1, 1);
    DragPlace(0, 1);
    EXPECT_EQ(PlayerLevel::GetPlayerLevel(), 2);
    EXPECT_EQ(PlayerLevel::GetXPPoint(), 0);
    EXPECT_EQ(PlayerLevel::GetPassLevelPoint(), 20);
    EXPECT_EQ(Text(PlayerLevel::Ins->levelTxt), "2");
    // The release was still holding the plane at the first check; the next one, 0.5 s on, opens it.
    EXPECT_TRUE(levelBonus.empty());
    Advance(0.5f);
    EXPECT_EQ(levelBonus, (std::vector<int>{2}));
    EXPECT_FALSE(game::HomeController::IsDialogShowed());
}

TEST_F(DialogTest, NewPlaneDialogOpensAndHoldsBackTheLevelBonus) {
    Utils::SetUnlockedPlaneLevel(2);
    PlayerLevel::SetXPPoint(8);
    StartOnStack();
    MergeLevel(2, 0, 1);
    ASSERT_TRUE(game::HomeController::IsDialogShowed());
    auto* dialog = engine::Engine::Get().scenes().Find("ModMenu")->GetComponentInChildren<game::MergePlane>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->planeName->text, "Name_2");
    EXPECT_EQ(dialog->center->sprite, game::PlaneSprite::Ins->GetSpriteByIndex(2, game::PlaneType::Side));
    EXPECT_EQ(dialog->left->sprite, game::PlaneSprite::Ins->GetSpriteByIndex(1, game::PlaneType::Side));
    EXPECT_NEAR(dialog->speedImg->fillAmount, game::GameData::Ins->PlaneInfos[1].Speed, 1e-4f);
    EXPECT_EQ(CountSound(game::SoundOther::MergeNew), 1);
    EXPECT_EQ(Utils::GetUnlockedPlaneLevel(), 3);
    EXPECT_EQ(PlayerLevel::GetPlayerLevel(), 2);
    Advance(2.0f);
    EXPECT_TRUE(levelBonus.empty());
    dialog->closeBtn->Click();
    Frames(1);
    EXPECT_FALSE(game::HomeController::IsDialogShowed());
    Advance(0.5f);
    EXPECT_EQ(levelBonus, (std::vector<int>{2}));
}

TEST_F(DialogTest, FiftySevenPointsGiveOneLevelAndFortySevenTowardsTwenty) {
    Utils::SetUnlockedPlaneLevel(11);
    StartOnStack();
    MergeLevel(10, 0, 3);
    EXPECT_EQ(PlayerLevel::GetPlayerLevel(), 2);
    EXPECT_EQ(PlayerLevel::GetXPPoint(), 47);
    EXPECT_EQ(PlayerLevel::GetPassLevelPoint(), 20);
    EXPECT_FLOAT_EQ(PlayerLevel::BarWidth(), 47.0f / 20.0f * 263.0f);
    EXPECT_FLOAT_EQ(PlayerLevel::Ins->levelProgress->sizeDelta().x, 263.0f);
    // The next merge of any kind levels up again.
    MergeLevel(1, 1, 2);
    EXPECT_EQ(PlayerLevel::GetPlayerLevel(), 3);
    EXPECT_EQ(PlayerLevel::GetXPPoint(), 28);
    EXPECT_EQ(PlayerLevel::GetPassLevelPoint(), 40);
}

}  // namespace
