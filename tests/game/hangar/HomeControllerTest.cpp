#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/hangar/GiftBox.h"
#include "game/hangar/RunSlot.h"
#include "game/hangar/SaveObject.h"
#include "tests/game/hangar/HangarFixture.h"

using namespace hangartest;
using engine::Vector3;
using game::SoundOther;
using game::Utils;

namespace {

class HomeControllerTest : public HangarFixture {};

TEST_F(HomeControllerTest, NewGameHasFourEmptyPlacesFourLanesAndOffersLevelOne) {
    // Capturing begins before Start(), so messages logged while the screen is being built count
    // too. Anything above or below Info fails the test.
    engine::LogCapture log;
    Start();
    for (const auto& line : log.Lines())
        if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
    // Fatal checks, because the loop below indexes places and lanes up to 3.
    ASSERT_EQ(Parking()->PlaceCount(), 4);
    ASSERT_EQ(Runway()->listSlot.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Place(i)->IsEmpty()) << i;
        EXPECT_FALSE(Runway()->listSlot[i]->isFull()) << i;
    }
    EXPECT_FALSE(Runway()->IsFull());
    EXPECT_EQ(game::CurrencyController::GetTotalCoin(), D("10000"));
    EXPECT_EQ(Utils::GetCurrentPlaneIndex(), 0);
    EXPECT_EQ(Text(Home()->buyPrice), "1.00K");
    EXPECT_EQ(Text(Home()->earningPerSecTxt), "0/s");
    EXPECT_FALSE(Home()->fingerTip->activeSelf());
    EXPECT_FALSE(Home()->fingerBuy->activeSelf());
    EXPECT_EQ(Home()->fiveRate->localScale().x, 0.0f);
    EXPECT_EQ(CountSound(SoundOther::Run), 1);
}

// Layouts by place count: expected local positions written out from the grid rule.
TEST_F(HomeControllerTest, PlaceLayoutsForFourSixAndSevenPlaces) {
    struct Case {
        int count;
        std::vector<std::pair<float, float>> xy;
    };
    const Case cases[] = {
        {4, {{-0.75f, 0.45f}, {0.75f, 0.45f}, {-0.75f, -1.05f}, {0.75f, -1.05f}}},
        {6,
         {{-0.75f, 1.2f}, {0.75f, 1.2f}, {-0.75f, -0.3f}, {0.75f, -0.3f}, {-0.75f, -1.8f}, {0.75f, -1.8f}}},
        {7,
         {{-1.5f, 1.2f},
          {0.0f, 1.2f},
          {1.5f, 1.2f},
          {-1.5f, -0.3f},
          {0.0f, -0.3f},
          {1.5f, -0.3f},
          {0.0f, -1.8f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        FreshEngine();
        Utils::SetNumOfPlaces(c.count);
        Start();
        ASSERT_EQ(Parking()->PlaceCount(), c.count);
        EXPECT_EQ(static_cast<int>(Runway()->listSlot.size()), c.count);
        for (int i = 0; i < c.count; ++i) {
            Vector3 p = Place(i)->node()->localPosition();
            EXPECT_NEAR(p.x, c.xy[i].first, 1e-5f) << "place " << i;
            EXPECT_NEAR(p.y, c.xy[i].second, 1e-5f) << "place " << i;
            EXPECT_EQ(Place(i)->GetPlaceIndex(), i);
        }
        // Lanes: a column 0.55 apart centred on the runway.
        float first = Runway()->listSlot.front()->node()->localPosition().y;
        EXPECT_NEAR(first, -(c.count - 1) * 0.55f / 2.0f, 1e-5f);
    }
}

TEST_F(HomeControllerTest, BuyingRaisesThePriceAndTheExactPriceLeavesZero) {
    Start();
    // 10000 coins: 1000, 1070, 1144, 1224 for the first four purchases of level 1.
    TapBuy();
    EXPECT_NE(PlaneAt(0), nullptr);
    EXPECT_EQ(game::CurrencyController::GetTotalCoin(), D("9000"));
    // The expected prices fit a rise of 7 percent with the fraction dropped each time: 1070 * 1.07
    // = 1144.9 becomes 1144, and 1144 * 1.07 = 1224.08 becomes 1224.
    EXPECT_EQ(Utils::GetPrice(0), D("1070"));
    EXPECT_EQ(Text(Home()->buyPrice), "1.07K");
    TapBuy();
    EXPECT_EQ(game::CurrencyController::GetTotalCoin(), D("7930"));
    EXPECT_EQ(Text(Home()->buyPrice), "1.14K");
    EXPECT_EQ(CountSound(SoundOther::Buy), 2);
    // Exactly the price in hand.
    game::CurrencyController::SetTotalCoin(D("1144"));
    TapBuy();
    EXPECT_NE(PlaneAt(2), nullptr);
    EXPECT_EQ(game::CurrencyController::GetTotalCoin(), D("0"));
    EXPECT_EQ(noMoney, 0);
    // One coin short: the no-money dialog, nothing paid, no plane.
    game::CurrencyController::SetTotalCoin(D("1223"));
    TapBuy();
    EXPECT_EQ(noMoney, 1);
    EXPECT_TRUE(Place(3)->IsEmpty());
    EXPECT_EQ(game::CurrencyController::GetTotalCoin(), D("1223"));
    EXPECT_TRUE(toasts.empty());
}

TEST_F(HomeControllerTest, FullHangarChargesNothingEvenWhenCoinsAreShort) {
    Start();
    // The four planes cost 1000 + 1070 + 1144 + 1224 = 4438, so the starting 10000 coins are
    // enough to fill the hangar.
    for (int i = 0; i < 4; ++i) TapBuy();
    ASSERT_EQ(Parking()->GetEmptyPlace(), nullptr);
    // With 1 coin both obstacles apply at once. The toast without a no-money dialog shows that the
    // lack of a place is decided before the price.
    for (const char* coins : {"100000", "1"}) {
        game::CurrencyController::SetTotalCoin(D(coins));
        engine::decimal price = Utils::GetPrice(0);
        TapBuy();
        EXPECT_EQ(game::CurrencyController::GetTotalCoin(), D(coins));
        EXPECT_EQ(Utils::GetPrice(0), price);
    }
    EXPECT_EQ(toasts, (std::vector<std::string>{"NoParkingPlace", "NoParkingPlace"}));
    EXPECT_EQ(noMoney, 0);
}

TEST_F(HomeControllerTest, RubyPurchaseSpawnsAClosedBoxAndKeepsTheCoinOffer) {
    Start();
    // The purchase costs 10 rubies, so 15 pay for one box and the remaining 5 are too few for a
    // second.
    game::CurrencyController::SetRuby(15);
    Home()->CheckAndSpawnNewPlane(0, false, true);
    game::GiftBox* box = Place(0)->GetBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->autoOpenPending());
    EXPECT_EQ(game::CurrencyController::GetRuby(), 5);
    // A ruby purchase does not raise the coin price, which stays at its first value.
    EXPECT_EQ(Utils::GetPrice(0), D("1000"));
    // Not enough rubies for a second one.
    Home()->CheckAndSpawnNewPlane(0, false, true);
    EXPECT_TRUE(Place(1)->IsEmpty());
    EXPECT_EQ(game::CurrencyController::GetRuby(), 5);
    EXPECT_EQ(toasts, (std::vector<std::string>{"SuccessfulPurchase", "NoEnoughDiamonds"}));
    // The box waits for a tap; it opens and leaves its plane 0.5 s later.
    Advance(4.0f);
    EXPECT_NE(Place(0)->GetBox(), nullptr);
    Tap(PlacePos(0));
    // Just after the tap the box is still there; the 36 frames that follow carry it past the half
    // second.
    EXPECT_NE(Place(0)->GetBox(), nullptr);
    Advance(0.6f);
    EXPECT_EQ(Place(0)->GetBox(), nullptr);
    ASSERT_NE(PlaneAt(0), nullptr);
    EXPECT_EQ(PlaneAt(0)->level, 1);
}

TEST_F(HomeControllerTest, OfferFromLevelFiveIsDrawnBelowTheHighestLevel) {
    struct Case {
        int unlocked;
        int lo, hi;  // allowed offered levels
    };
    // Unlocked level 12 offers 4 to 9, that is 8 to 3 levels below it. Level 5 offers up to 2,
    // with the lower end held at 1. Level 4 is below the threshold, so the offer stays at the
    // current one.
    const Case cases[] = {{5, 1, 2}, {12, 4, 9}, {4, 3, 3}};
    Start();
    for (const Case& c : cases) {
        Utils::SetUnlockedPlaneLevel(c.unlocked);
        // Index 2 is level 3, the offer that the last case expects to find unchanged.
        Utils::SetCurrentPlaneIndex(2);
        std::set<int> seen;
        // Both ends of the range must turn up for the checks to pass. With at most six levels to
        // draw from, 200 roughly even draws make a miss very unlikely.
        for (int k = 0; k < 200; ++k) {
            Home()->UpdatePrice();
            seen.insert(Utils::GetCurrentPlaneIndex() + 1);
        }
        EXPECT_EQ(*seen.begin(), c.lo) << c.unlocked;
        EXPECT_EQ(*seen.rbegin(), c.hi) << c.unlocked;
    }
}

TEST_F(HomeControllerTest, BuyIndexIsDrawnFromTheLevelsBelowTheHighest) {
    struct Case {
        int unlocked, a, b;
        int lo, hi;  // levels drawn, each of them at least once
    };
    const Case cases[] = {
        {10, 2, 5, 5, 8},  // U-b..U-a
        {3, 1, 6, 1, 2},   // the lower end stops at level 1
        {6, 0, 0, 6, 6},   // the highest level itself
        {2, 2, 4, 1, 1},   // U-a below level 1: the first plane
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        Utils::SetUnlockedPlaneLevel(c.unlocked);
        std::set<int> seen;
        for (int k = 0; k < 200; ++k) seen.insert(game::HomeController::GetBuyIndex(c.a, c.b) + 1);
        EXPECT_EQ(*seen.begin(), c.lo);
        EXPECT_EQ(*seen.rbegin(), c.hi);
        EXPECT_EQ(int(seen.size()), c.hi - c.lo + 1);
    }
}

// A screen rebuilt over the old one (the language switch covers the stack, then the old screen is
// destroyed): the new screen keeps the catalogue's red point and free-purchase marker.
TEST_F(HomeControllerTest, OldScreenDestroyedAfterTheNewOneStartedLeavesTheNewScreensSignals) {
    Start();
    engine::Node* old = screen;
    screen = engine::Instantiate(engine::Template::Load("UI/BaseUI"));
    Frames(1);
    engine::Destroy(old);
    Frames(1);
    game::HomeController* home = Home();
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->node(), screen);
    ASSERT_NE(game::GameData::Ins, nullptr);
    home->redPoint->SetActive(false);
    game::GameData::Ins->RefreshPlaneInfo(3);
    EXPECT_TRUE(home->redPoint->activeSelf());
    home->freeTip->SetActive(true);
    game::GameData::Ins->SetAdBuy();
    EXPECT_FALSE(home->freeTip->activeSelf());
}

}  // namespace
