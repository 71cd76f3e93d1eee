// The plane and airline shop through the real dialog on the menu stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RecycleScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/localization/LocalizedUtil.h"
#include "game/hangar/GiftBox.h"
#include "game/hangar/PlaneSprite.h"
#include "game/rewards/AdButton.h"
#include "game/rewards/AirlineItem.h"
#include "game/rewards/PlaneItem.h"
#include "game/rewards/ShopDialog.h"
#include "tests/game/rewards/RewardsFixture.h"

using namespace rewardstest;
using game::AirlineInfo;
using game::AirlineItem;
using game::PlaneItem;
using game::ShopDialog;
using game::Utils;
using hangartest::D;

namespace {

class ShopTest : public RewardsFixture {
protected:
    ShopDialog* OpenShop() {
        ShopDialog::Show();
        Frames(1);
        return ShopDialog::Open();
    }
    // The plane cell of a row, scrolled into view.
    PlaneItem* PlaneRow(ShopDialog* shop, int row) {
        shop->planeScroller->ScrollToRow(row, 0.0f);
        engine::Node* cell = shop->planeScroller->CellAt(row);
        return cell ? cell->GetComponent<PlaneItem>() : nullptr;
    }
    // The runway (coin) or discount item of an airline level, scrolled into view.
    AirlineItem* AirlineCell(ShopDialog* shop, int level, bool runway) {
        shop->airlineScroller->ScrollToRow(level - 1, 0.0f);
        engine::Node* cell = shop->airlineScroller->CellAt(level - 1);
        if (!cell) return nullptr;
        for (AirlineItem* item : cell->GetComponentsInChildren<AirlineItem>(true))
            if (item->info().IsCoinBuff == runway) return item;
        return nullptr;
    }
    static std::string Kind(const PlaneItem* item) {
        if (!item->visible) return "locked";
        return item->useAd ? "video" : item->useRuby ? "rubies" : "coins";
    }
    // The states of the airline rows, runway 1, discount 1, runway 2, ...: "o" owned, "b" buyable,
    // "-" locked.
    static std::string States(const std::vector<AirlineInfo>& rows) {
        std::string s;
        for (const AirlineInfo& r : rows) s += "ob-"[r.UnlockType];
        return s;
    }
    std::string T(const char* key) const { return framework::LocalizedUtil::t(key); }
};

TEST_F(ShopTest, RowsBuyableByHighestLevel) {
    struct Case {
        int unlocked;
        std::vector<std::string> kinds;  // rows 0..unlocked-1
    } cases[] = {
        {5, {"coins", "coins", "coins", "video", "locked"}},
        {6, {"coins", "coins", "coins", "coins", "video", "locked"}},
        {7, {"coins", "coins", "coins", "coins", "coins", "video", "locked"}},
        {8, {"coins", "coins", "coins", "coins", "coins", "rubies", "video", "locked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("highest level " + std::to_string(c.unlocked));
        Utils::SetUnlockedPlaneLevel(c.unlocked);
        RestartOnStack();
        ShopDialog* shop = OpenShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->planeScroller->count(), game::PlaneSprite::PlaneCount());
        // It glides to the highest levels.
        Advance(0.3f);
        std::vector<int> rows = shop->planeScroller->VisibleRows();
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), c.unlocked - 4);
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            PlaneItem* item = PlaneRow(shop, static_cast<int>(i));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(Kind(item), c.kinds[i]) << "row " << i;
            EXPECT_EQ(item->node()->name(), "Level" + std::to_string(i + 1));
            EXPECT_EQ(game::PlaneItem::BuyKind(game::GameData::Ins->PlaneInfos[i]), c.kinds[i]);
            if (c.kinds[i] == "coins") {
                EXPECT_EQ(item->price->text, Utils::FormatCoinText(Utils::GetPrice(static_cast<int>(i)), 2));
            }
            if (c.kinds[i] == "rubies") {
                EXPECT_EQ(item->price->text, "10");
                EXPECT_EQ(item->currency->sprite, item->rubySprite);
            }
            EXPECT_EQ(item->adObj->activeSelf(), c.kinds[i] == "video");
            EXPECT_EQ(item->locked->activeSelf(), c.kinds[i] == "locked");
            EXPECT_EQ(item->buyBtnBg->sprite, c.kinds[i] == "locked" ? item->lockBtn : item->greenBtn);
            const game::PlaneInfo& info = game::GameData::Ins->PlaneInfos[i];
            EXPECT_FLOAT_EQ(item->speedProgress->sizeDelta().x, info.Speed * 397.0f);
            EXPECT_FLOAT_EQ(item->earningProgress->sizeDelta().y, 25.0f);
        }
        shop->CloseDialog();
        Frames(1);
    }
}

TEST_F(ShopTest, OpeningHidesTheRedDotAndReportsTheWindow) {
    Utils::SetUnlockedPlaneLevel(3);
    StartOnStack();
    Home()->redPoint->SetActive(true);
    ShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(DialogOpen());
    EXPECT_FALSE(Home()->redPoint->activeSelf());
    EXPECT_EQ(shop->selectedTab(), 0);
    EXPECT_TRUE(shop->pages[0]->activeSelf());
    EXPECT_FALSE(shop->pages[1]->activeSelf());
    ASSERT_FALSE(rec.events.empty());
    EXPECT_EQ(rec.events.back().first, "打开窗口");
    EXPECT_EQ(rec.events.back().second, (std::map<std::string, std::string>{{"类型", "商店"}}));
    // The free-diamond video button sits in the shop.
    auto* freeDiamonds = shop->node()->GetComponentInChildren<game::AdButton>();
    ASSERT_NE(freeDiamonds, nullptr);
    freeDiamonds->GetComponent<engine::Button>()->Click();
    ASSERT_FALSE(rec.videos.empty());
    EXPECT_EQ(rec.videos.back(), "ADPlace_2");
    // A second open while it shows adds nothing.
    ShopDialog::Show();
    Frames(1);
    EXPECT_EQ(menu->TopPage()->Groups.size(), 2u);
    shop->CloseDialog();
    Frames(1);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(ShopDialog::Open(), nullptr);
}

TEST_F(ShopTest, CoinAndRubyPurchasesArriveAsBoxesAndChargeOnlyWhenPlaced) {
    Utils::SetUnlockedPlaneLevel(8);
    StartOnStack();
    ShopDialog* shop = OpenShop();
    PlaneItem* coins = PlaneRow(shop, 0);
    ASSERT_EQ(Kind(coins), "coins");
    Click(coins->buyBtn);
    ASSERT_NE(Place(0)->GetBox(), nullptr);
    EXPECT_EQ(Place(0)->GetBox()->planeIndex, 0);
    EXPECT_FALSE(Place(0)->GetBox()->IsHigher);
    EXPECT_EQ(Coins(), D("9000"));
    // The coin price rose, and the row shows it.
    EXPECT_EQ(Utils::GetPrice(0), D("1070"));
    EXPECT_EQ(coins->price->text, "1.07K");
    EXPECT_EQ(toasts.back(), T("SuccessfulPurchase"));

    PlaneItem* rubies = PlaneRow(shop, 5);
    ASSERT_EQ(Kind(rubies), "rubies");
    Click(rubies->buyBtn);
    EXPECT_EQ(toasts.back(), T("NoEnoughDiamonds"));
    EXPECT_EQ(Boxes(), 1);
    game::CurrencyController::SetRuby(12);
    Click(rubies->buyBtn);
    EXPECT_EQ(Rubies(), 2);
    ASSERT_NE(Place(1)->GetBox(), nullptr);
    EXPECT_EQ(Place(1)->GetBox()->planeIndex, 5);

    // A full hangar: the toast, and nothing charged.
    FillHangar();
    game::CurrencyController::SetRuby(100);
    Click(coins->buyBtn);
    Click(rubies->buyBtn);
    EXPECT_EQ(Coins(), D("9000"));
    EXPECT_EQ(Rubies(), 100);
    EXPECT_EQ(toasts.back(), T("NoParkingPlace"));
    EXPECT_EQ(Boxes(), 2);
}

TEST_F(ShopTest, VideoEntryGivesABoxThenCoolsDownForFiveMinutesAcrossARestart) {
    Utils::SetUnlockedPlaneLevel(7);
    StartOnStack();
    ShopDialog* shop = OpenShop();
    PlaneItem* video = PlaneRow(shop, 5);
    ASSERT_EQ(Kind(video), "video");
    // A video not watched to the end gives nothing.
    Click(video->buyBtn);
    ASSERT_EQ(rec.videos.size(), 1u);
    AnswerVideo(false);
    EXPECT_EQ(Boxes(), 0);
    EXPECT_TRUE(game::GameData::Ins->CanAdBuy);

    Click(video->buyBtn);
    AnswerVideo(true);
    ASSERT_NE(Place(0)->GetBox(), nullptr);
    EXPECT_EQ(Place(0)->GetBox()->planeIndex, 5);
    EXPECT_EQ(toasts.back(), T("SuccessfulPurchase"));
    EXPECT_FALSE(game::GameData::Ins->CanAdBuy);
    EXPECT_TRUE(video->locked->activeSelf());
    EXPECT_FALSE(video->adObj->activeSelf());
    EXPECT_EQ(video->buyBtnBg->sprite, video->lockBtn);
    EXPECT_EQ(Coins(), D("10000"));
    // Cooling down: a tap starts no video.
    Click(video->buyBtn);
    EXPECT_EQ(rec.videos.size(), 2u);
    shop->CloseDialog();
    Frames(1);

    // 100 s later the game starts again: 200 s are left.
    engine::SystemClock::SetManual(NOW + 100, 0);
    RestartOnStack();
    EXPECT_FALSE(game::GameData::Ins->CanAdBuy);
    shop = OpenShop();
    video = PlaneRow(shop, 5);
    EXPECT_TRUE(video->locked->activeSelf());
    Advance(199.0f);
    EXPECT_FALSE(game::GameData::Ins->CanAdBuy);
    Advance(1.5f);
    EXPECT_TRUE(game::GameData::Ins->CanAdBuy);
    shop->UpdatePlaneItems();
    video = PlaneRow(shop, 5);
    EXPECT_TRUE(video->adObj->activeSelf());
    EXPECT_FALSE(video->locked->activeSelf());
}

TEST_F(ShopTest, VideoEntryWithAFullHangarShowsTheToastBeforeAnyVideo) {
    Utils::SetUnlockedPlaneLevel(7);
    StartOnStack();
    FillHangar();
    ShopDialog* shop = OpenShop();
    Click(PlaneRow(shop, 5)->buyBtn);
    EXPECT_TRUE(rec.videos.empty());
    EXPECT_EQ(toasts.back(), T("NoParkingPlace"));
    EXPECT_TRUE(game::GameData::Ins->CanAdBuy);
}

TEST_F(ShopTest, AirlineRowsShowCostAndBonusPerLevel) {
    const int runway[] = {5, 10, 20, 40, 70, 100, 150, 200};
    const int discount[] = {5, 10, 15, 20, 25, 35, 45, 60};
    const int cost[] = {100, 200, 400, 800, 1600, 2500, 3500, 5000};
    std::vector<AirlineInfo> rows = ShopDialog::BuildAirlineRows(0, 0);
    ASSERT_EQ(rows.size(), 16u);
    for (int l = 0; l < 8; ++l) {
        EXPECT_TRUE(rows[2 * l].IsCoinBuff);
        EXPECT_FALSE(rows[2 * l + 1].IsCoinBuff);
        EXPECT_EQ(rows[2 * l].Level, l + 1);
        EXPECT_EQ(rows[2 * l].IncreaseVal, runway[l]) << "runway " << l + 1;
        EXPECT_EQ(rows[2 * l + 1].IncreaseVal, discount[l]) << "discount " << l + 1;
        EXPECT_EQ(rows[2 * l].Cost, cost[l]);
        EXPECT_EQ(rows[2 * l + 1].Cost, cost[l]);
        EXPECT_NE(rows[2 * l].Sprite, nullptr);
        EXPECT_NE(rows[2 * l + 1].Sprite, nullptr);
    }
    EXPECT_EQ(States(rows), "bb--------------");
    EXPECT_EQ(States(ShopDialog::BuildAirlineRows(1, 0)), "ob--------------");
    EXPECT_EQ(States(ShopDialog::BuildAirlineRows(1, 1)), "oobb------------");
    EXPECT_EQ(States(ShopDialog::BuildAirlineRows(3, 2)), "ooooob----------");
    EXPECT_EQ(States(ShopDialog::BuildAirlineRows(8, 8)), "oooooooooooooooo");
}

TEST_F(ShopTest, AirlineLevelsAreBoughtInStep) {
    StartOnStack();
    game::CurrencyController::SetRuby(1000);
    ShopDialog* shop = OpenShop();
    shop->tab[1]->SetIsOn(true);
    EXPECT_EQ(shop->selectedTab(), 1);
    EXPECT_TRUE(shop->pages[1]->activeSelf());
    EXPECT_FALSE(shop->pages[0]->activeSelf());
    Frames(1);
    AirlineItem* runway1 = AirlineCell(shop, 1, true);
    ASSERT_NE(runway1, nullptr);
    EXPECT_EQ(runway1->node()->name(), "Runway1");
    EXPECT_EQ(runway1->costText->text, "100");
    EXPECT_EQ(runway1->increaseText->text, "5%");
    EXPECT_TRUE(runway1->costObj->activeSelf());
    EXPECT_TRUE(runway1->arrowObj->activeSelf());
    // A locked row does nothing.
    Click(AirlineCell(shop, 2, true)->buyBtn);
    EXPECT_EQ(Rubies(), 1000);
    Click(AirlineCell(shop, 1, true)->buyBtn);
    EXPECT_EQ(Rubies(), 900);
    EXPECT_EQ(Utils::GetUnlockedAirlineLevel(), 1);
    EXPECT_EQ(States(shop->airlineInfos()), "ob--------------");
    EXPECT_TRUE(AirlineCell(shop, 1, true)->ownedObj->activeSelf());
    EXPECT_TRUE(AirlineCell(shop, 2, true)->lockObj->activeSelf());
    EXPECT_EQ(rec.events.back().first, "钻石");
    EXPECT_EQ(rec.events.back().second.at("消耗途径"), "购买加速道具1");
    AirlineItem* discount1 = AirlineCell(shop, 1, false);
    EXPECT_FALSE(discount1->arrowObj->activeSelf());
    EXPECT_TRUE(discount1->disDes->activeSelf());
    Click(discount1->buyBtn);
    EXPECT_EQ(Rubies(), 800);
    EXPECT_EQ(Utils::GetUnlockedDisLevel(), 1);
    EXPECT_EQ(States(shop->airlineInfos()), "oobb------------");
    EXPECT_TRUE(AirlineCell(shop, 2, true)->costObj->activeSelf());
    EXPECT_TRUE(AirlineCell(shop, 2, false)->costObj->activeSelf());
    // Too few rubies: the toast and nothing else.
    game::CurrencyController::SetRuby(150);
    Click(AirlineCell(shop, 2, true)->buyBtn);
    EXPECT_EQ(toasts.back(), T("NoEnoughDiamonds"));
    EXPECT_EQ(Rubies(), 150);
    EXPECT_EQ(Utils::GetUnlockedAirlineLevel(), 1);
}

TEST_F(ShopTest, DiscountLowersPricesAndRunwayLevelRaisesTheNextLap) {
    Utils::SetUnlockedPlaneLevel(4);
    StartOnStack();
    game::CurrencyController::SetRuby(200);
    // A level-3 plane (earns 10 a second, 5.75 s laps) flying.
    Put(3, 3);
    Drag(PlacePos(3), RunwayPos());
    ASSERT_TRUE(PlaneAt(3)->flying);
    engine::decimal start = Coins();
    Advance(4.0f);
    EXPECT_EQ(Coins(), start + D("57"));
    EXPECT_EQ(Runway()->ShownRate(), D("10"));

    ShopDialog* shop = OpenShop();
    shop->tab[1]->SetIsOn(true);
    Frames(1);
    Click(AirlineCell(shop, 1, true)->buyBtn);
    // The shown rate changes at once, the next lap pays truncate(10 x 1.05 x 5.75).
    EXPECT_EQ(Runway()->ShownRate(), D("10.50"));
    engine::decimal afterFirst = Coins();
    Advance(5.75f);
    EXPECT_EQ(Coins(), afterFirst + D("60"));

    Click(AirlineCell(shop, 1, false)->buyBtn);
    EXPECT_EQ(Rubies(), 0);
    EXPECT_EQ(Utils::GetPrice(0), D("950.00"));
    EXPECT_EQ(Text(Home()->buyPrice),
              Utils::FormatCoinText(Utils::GetPrice(Utils::GetCurrentPlaneIndex()), 2));
    shop->tab[0]->SetIsOn(true);
    EXPECT_FALSE(shop->tab[1]->isOn());
    Frames(1);
    PlaneItem* row0 = PlaneRow(shop, 0);
    EXPECT_EQ(row0->price->text, "950");
    engine::decimal before = Coins();
    Click(row0->buyBtn);
    EXPECT_EQ(Coins(), before - D("950"));
}

}  // namespace
