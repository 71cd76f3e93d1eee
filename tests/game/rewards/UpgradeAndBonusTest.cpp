// The free upgrade and the level-up bonus through the real dialogs on the menu stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "game/hangar/PlaneSprite.h"
#include "game/hangar/PlayerLevel.h"
#include "game/rewards/FreeUpgrade.h"
#include "game/rewards/LevelUpBonus.h"
#include "tests/game/rewards/RewardsFixture.h"

using namespace rewardstest;
using game::FreeUpgrade;
using game::LevelUpBonus;
using game::Utils;
using hangartest::D;

namespace {

class FreeUpgradeTest : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        rec.realRewardDialogs = true;
        Utils::SetUnlockedPlaneLevel(10);
    }
    // Offers the upgrade of a level-`level` plane on place 0 through the hangar's seam.
    FreeUpgrade* Offer(int level, bool merge) {
        game::Plane* plane = Put(0, level);
        Home()->seams().Dialogs().ShowFreeUpgrade(level - 1, plane, merge ? 1 : 0);
        Frames(1);
        return Find<FreeUpgrade>();
    }
    int LevelAt0() const { return PlaneAt(0) ? PlaneAt(0)->level : 0; }
};

TEST_F(FreeUpgradeTest, OfferRaisesToThreeBelowTheHighestLevel) {
    StartOnStack();
    struct Case {
        int level;
        int adds;  // levels added; nothing opens at 0 or below
    } cases[] = {{1, 6}, {4, 3}, {6, 1}, {7, 0}, {9, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(FreeUpgrade::AddLevels(c.level - 1), c.adds);
        FreeUpgrade* dialog = Offer(c.level, false);
        if (c.adds <= 0) {
            EXPECT_EQ(dialog, nullptr);
            EXPECT_FALSE(DialogOpen());
        } else {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->addLevel(), c.adds);
            EXPECT_EQ(dialog->newPlane->sprite,
                      game::PlaneSprite::Ins->GetSpriteByIndex(c.level - 1 + c.adds, game::PlaneType::Side));
            EXPECT_EQ(dialog->oldPlane->sprite,
                      game::PlaneSprite::Ins->GetSpriteByIndex(c.level - 1, game::PlaneType::Side));
            EXPECT_EQ(dialog->titleText->text, framework::LocalizedUtil::t("NoFreeUpgreadeTitle"));
            // The layout shows the video button only.
            EXPECT_TRUE(dialog->adButton->activeSelf());
            EXPECT_FALSE(dialog->receiveButton->activeSelf());
            EXPECT_FALSE(dialog->rubyText->node()->parent()->activeSelf());
            Click(dialog->closeBtn);
            Frames(1);
        }
        engine::Destroy(PlaneAt(0)->node());
        Frames(1);
    }
}

TEST_F(FreeUpgradeTest, VideoAtThePlacementOfTheTriggerUpgradesOnlyWhenWatched) {
    StartOnStack();
    for (bool merge : {false, true}) {
        SCOPED_TRACE(merge ? "after a merge" : "after a purchase");
        FreeUpgrade* dialog = Offer(4, merge);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->adPlace(), merge ? "ADPlace_3" : "ADPlace_6");
        Click(dialog->adBtn);
        EXPECT_EQ(rec.videos.back(), merge ? "ADPlace_3" : "ADPlace_6");
        EXPECT_EQ(rec.events.back().first, "观看视频");
        EXPECT_EQ(rec.events.back().second.at("位置"), "免费升级");
        AnswerVideo(false);
        Frames(1);
        EXPECT_TRUE(DialogOpen());
        EXPECT_EQ(LevelAt0(), 4);
        Click(dialog->adBtn);
        AnswerVideo(true);
        Frames(1);
        EXPECT_FALSE(DialogOpen());
        // The plane shakes 0.3 s, then is three levels higher.
        Advance(0.4f);
        EXPECT_EQ(LevelAt0(), 7);
        engine::Destroy(PlaneAt(0)->node());
        Frames(1);
    }
}

TEST_F(FreeUpgradeTest, FreeAndDiamondLayouts) {
    StartOnStack();
    FreeUpgrade* dialog = Offer(4, false);
    ASSERT_NE(dialog, nullptr);
    dialog->SetAdAndReceive(false);
    EXPECT_FALSE(dialog->adButton->activeSelf());
    EXPECT_TRUE(dialog->receiveButton->activeSelf());
    Click(dialog->receiveBtn);
    Advance(0.4f);
    EXPECT_EQ(LevelAt0(), 7);
    EXPECT_FALSE(DialogOpen());
    engine::Destroy(PlaneAt(0)->node());
    Frames(1);

    // Half the ruby price of the target level: trunc(GetPriceRuby(6) x 0.5) = trunc(12 x 0.5) = 6.
    dialog = Offer(4, false);
    dialog->SetRubyAndAd(true);
    EXPECT_EQ(dialog->rubyCost(), 6);
    EXPECT_EQ(dialog->rubyText->text, "6");
    EXPECT_TRUE(dialog->rubyText->node()->parent()->activeSelf());
    EXPECT_FALSE(dialog->adButton->activeSelf());
    game::CurrencyController::SetRuby(5);
    Click(dialog->rubyBtn);
    EXPECT_EQ(toasts.back(), framework::LocalizedUtil::t("NoEnoughDiamonds"));
    EXPECT_EQ(Rubies(), 5);
    EXPECT_TRUE(DialogOpen());
    game::CurrencyController::SetRuby(8);
    Click(dialog->rubyBtn);
    Advance(0.4f);
    EXPECT_EQ(Rubies(), 2);
    EXPECT_EQ(LevelAt0(), 7);
}

TEST_F(FreeUpgradeTest, APlaneGoneWhileTheOfferIsOpenIsNotTouched) {
    StartOnStack();
    FreeUpgrade* dialog = Offer(4, false);
    ASSERT_NE(dialog, nullptr);
    dialog->SetAdAndReceive(false);
    engine::Destroy(PlaneAt(0)->node());
    Frames(1);
    Click(dialog->receiveBtn);
    Advance(0.4f);
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(Place(0)->IsEmpty());
}

class LevelUpBonusTest : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        rec.realRewardDialogs = true;
    }
    LevelUpBonus* Open(int level) {
        Home()->seams().Dialogs().ShowLevelUpBonus(level);
        Frames(1);
        return Find<LevelUpBonus>();
    }
    void Claim(LevelUpBonus* dialog) {
        Click(dialog->claimBtn);
        Frames(1);
    }
    int Lanes() const { return static_cast<int>(Runway()->listSlot.size()); }
};

TEST_F(LevelUpBonusTest, RewardPerLevel) {
    struct Case {
        int level;
        const char* coins;  // "" for the diamond levels
        bool park;
    } cases[] = {
        {2, "1000", true},
        {3, "4000", true},
        {4, "", true},
        {5, "16000", false},
        {6, "", true},
        {7, "64000", false},
        {8, "", true},
        {12, "", true},
        {15, "16384000", true},
        {18, "", true},
        // 2^24 in single precision is 16777216, taken to 7 digits before the multiplication.
        {25, "16777220000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(LevelUpBonus::AddsPark(c.level), c.park);
        EXPECT_EQ(LevelUpBonus::PaysRubies(c.level), std::string(c.coins).empty());
        if (*c.coins) {
            EXPECT_EQ(LevelUpBonus::CoinReward(c.level), D(c.coins));
        }
    }
    EXPECT_EQ(LevelUpBonus::CoinReward(2000000000), engine::decimal::MaxValue());
}

TEST_F(LevelUpBonusTest, PaysOnOpeningAndAddsAPlaceAndALaneAtItsLevels) {
    StartOnStack();
    ASSERT_EQ(Parking()->PlaceCount(), 4);
    ASSERT_EQ(Lanes(), 4);
    engine::decimal coins = Coins();

    // Level 5: 16,000 coins, no place.
    LevelUpBonus* dialog = Open(5);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Coins(), coins + D("16000"));
    EXPECT_EQ(dialog->levelTxt->text, "5");
    EXPECT_EQ(dialog->coinTxt->text, "16.00K");
    EXPECT_TRUE(dialog->coinItem->activeSelf());
    EXPECT_FALSE(dialog->rubyItem->activeSelf());
    EXPECT_FALSE(dialog->parkItem->activeSelf());
    EXPECT_EQ(Parking()->PlaceCount(), 4);
    EXPECT_EQ(CountSound(game::SoundOther::LevelUp), 1);
    EXPECT_EQ(rec.events.back().first, "玩家等级");
    EXPECT_EQ(rec.events.back().second.at("等级"), "5");
    Claim(dialog);
    EXPECT_FALSE(DialogOpen());
    // Claiming pays nothing more.
    EXPECT_EQ(Coins(), coins + D("16000"));

    // Level 6: 50 diamonds, one place and one lane more, the count stored.
    dialog = Open(6);
    EXPECT_EQ(Rubies(), 50);
    EXPECT_EQ(dialog->rubyTxt->text, "50");
    EXPECT_TRUE(dialog->rubyItem->activeSelf());
    EXPECT_TRUE(dialog->parkItem->activeSelf());
    EXPECT_TRUE(dialog->airlineItem->activeSelf());
    EXPECT_EQ(Parking()->PlaceCount(), 5);
    EXPECT_EQ(Lanes(), 5);
    EXPECT_EQ(Utils::GetNumOfPlaces(), 5);
    // The five places take the landed layout (two columns, the short last row centred).
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Place(i)->node()->localPosition(), game::ParkingManager::LayoutPosition(i, 5)) << i;
    Claim(dialog);

    // The new place is there after a restart and takes planes.
    RestartOnStack();
    EXPECT_EQ(Parking()->PlaceCount(), 5);
    EXPECT_EQ(Lanes(), 5);
}

TEST_F(LevelUpBonusTest, AFullLayoutGetsNoThirteenthPlace) {
    Utils::SetNumOfPlaces(Utils::MAX_PLACES);
    StartOnStack();
    ASSERT_EQ(Parking()->PlaceCount(), 12);
    LevelUpBonus* dialog = Open(18);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Parking()->PlaceCount(), 12);
    EXPECT_EQ(Utils::GetNumOfPlaces(), 12);
    EXPECT_EQ(Rubies(), 50);
}

TEST_F(LevelUpBonusTest, AMergeThatLevelsUpOpensTheBonusOnACalmScreen) {
    Utils::SetUnlockedPlaneLevel(3);
    game::PlayerLevel::SetXPPoint(9);
    StartOnStack();
    engine::decimal coins = Coins();
    Put(0, 1);
    Put(1, 1);
    DragPlace(0, 1);
    Advance(1.0f);
    LevelUpBonus* dialog = Find<LevelUpBonus>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->levelTxt->text, "2");
    EXPECT_EQ(Coins(), coins + D("1000"));
    EXPECT_EQ(Parking()->PlaceCount(), 5);
}

}  // namespace
