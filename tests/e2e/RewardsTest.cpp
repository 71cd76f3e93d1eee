// A player's free things and the shop through the automation driver: after the tutorial the
// player opens boxes and merges (no plane flies, so coins move only by purchases and rewards),
// buys from the shop, takes a higher box, a flyer and the level-up bonuses, and every balance in
// `dump` is the one the rules give.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "tests/e2e/DriverFixture.h"

namespace e2e {
namespace {

using engine::decimal;
using framework::JObjectPtr;

class RewardsPlay : public DriverFixture {
protected:
    // The last screen of the top group ("UI/BaseUI" when no dialog is open).
    static std::string Top(const JObjectPtr& d) {
        auto pages = (*(*d)["ui"])["pages"];
        auto groups = (*(*pages)[pages->Count() - 1])["groups"];
        auto group = (*groups)[groups->Count() - 1];
        return (*group)[group->Count() - 1]->OptString();
    }
    static int Places(const JObjectPtr& d) { return (*d)["places"]->Count(); }
    static int Lanes(const JObjectPtr& d) { return (*(*d)["runway"])["lanes"]->OptInt(0); }
    static decimal LevelCoins(int level) {
        if (level == 2) return decimal(1000);
        decimal p = decimal::FromFloat(std::pow(2.0f, static_cast<float>(level - 1)));
        return decimal(1000) * p;
    }
    static bool AddsPlace(int level) {
        for (int l : {2, 3, 4, 6, 8, 12, 15, 18})
            if (l == level) return true;
        return false;
    }

    // The balances as the rules say they are; checked against every dump.
    void Check(const JObjectPtr& d, const char* when) {
        EXPECT_EQ(Dec((*d)["coins"]), coins) << when;
        EXPECT_EQ((*d)["rubies"]->OptInt(-1), rubies) << when;
    }

    // Watches a rewarded video to its end, or closes an interstitial.
    bool HandleAd(const JObjectPtr& d) {
        auto ad = (*d)["ad"];
        if (!ad->IsObject()) return false;
        if ((*ad)["rewarded"]->OptBool(false))
            Advance((*ad)["remaining"]->OptDouble(0) + 0.2);
        else
            Do(R"({"cmd":"host","action":"closeAd"})");
        return true;
    }

    // Answers whatever dialog is open until the hangar is calm, checking each reward.
    void Settle() {
        for (int guard = 0; guard < 40; ++guard) {
            auto d = Dump();
            if (HandleAd(d)) continue;
            std::string top = Top(d);
            if (top == "UI/BaseUI") {
                Check(d, "calm");
                return;
            }
            if (top == "UI/MergePlane") {
                Do(R"({"cmd":"tap","path":"MergePlane/Panel/Close"})");
            } else if (top == "UI/AutoMergeHelp") {
                Do(R"({"cmd":"tap","path":"AutoMergeHelp/Target"})");
                Advance(0.6);
            } else if (top == "UI/AutoMergeDialog") {
                Do(R"({"cmd":"tap","path":"AutoMergeDialog/Panel/Close"})");
            } else if (top == "UI/SpeedX2Help") {
                Do(R"({"cmd":"tap","path":"SpeedX2Help/Target"})");
                Advance(0.6);
            } else if (top == "UI/SpeedX2Dialog") {
                Do(R"({"cmd":"tap","path":"SpeedX2Dialog/Panel/Close"})");
            } else if (top == "UI/LevelUpBonus") {
                LevelUp(d);
            } else if (top == "UI/GiftBoxDialog") {
                HigherBox(d);
            } else if (top == "UI/FlyerDialog") {
                Flyer(d);
            } else {
                ADD_FAILURE() << "unexpected screen " << top;
                return;
            }
            Advance(0.6);
        }
        ADD_FAILURE() << "the hangar never calmed down";
    }

    // The bonus paid on opening: coins or 50 diamonds, and a place and a lane at its levels.
    void LevelUp(const JObjectPtr& d) {
        int level = (*(*d)["player"])["level"]->OptInt(0);
        if (level == 2 || level % 2 == 1)
            coins = coins + LevelCoins(level);
        else
            rubies += 50;
        Check(d, "level-up bonus");
        if (AddsPlace(level)) {
            EXPECT_EQ(Places(d), places + 1) << "level " << level;
            EXPECT_EQ(Lanes(d), lanes + 1) << "level " << level;
            ++placeLevels;
        } else {
            EXPECT_EQ(Places(d), places);
        }
        places = Places(d);
        lanes = Lanes(d);
        levelUps.push_back(level);
        Do(R"({"cmd":"tap","path":"LevelUpBonus/Panel/Claim"})");
    }

    void HigherBox(const JObjectPtr& d) {
        auto offer = (*d)["giftBoxOffer"];
        ASSERT_TRUE(offer->IsObject()) << d->ToString();
        std::string content = (*offer)["content"]->OptString();
        int planesBefore = CountPlanes(d), freeBefore = CountEmpty(d);
        int64_t x2Before = static_cast<int64_t>((*d)["speedX2End"]->OptDouble(0));
        int64_t now = static_cast<int64_t>((*d)["wallClock"]->OptDouble(0));
        if ((*offer)["free"]->OptBool(false)) {
            Do(R"({"cmd":"tap","path":"GiftBoxDialog/Panel/Receive"})");
        } else if ((*offer)["video"]->OptBool(false)) {
            Do(R"({"cmd":"tap","path":"GiftBoxDialog/Panel/Video"})");
            HandleAd(Dump());
        } else if (rubies >= 50) {
            Do(R"({"cmd":"tap","path":"GiftBoxDialog/Panel/Ruby"})");
            rubies -= 50;
        } else {
            Do(R"({"cmd":"tap","path":"GiftBoxDialog/Panel/Close"})");
            return;
        }
        Advance(0.2);
        auto after = Dump();
        if (content == "senior") {
            // Up to three free places and the box's own place get one plane each.
            EXPECT_EQ(CountPlanes(after), planesBefore + std::min(3, freeBefore) + 1) << after->ToString();
            ++seniorBoxes;
        } else {
            int64_t end = static_cast<int64_t>((*after)["speedX2End"]->OptDouble(0));
            int64_t left = std::max<int64_t>(0, x2Before - now);
            EXPECT_NEAR(static_cast<double>(end), static_cast<double>(now + left + 120), 1.0);
            ++speedBoxes;
        }
        Check(after, "higher box");
    }

    void Flyer(const JObjectPtr& d) {
        std::string offer = (*d)["flyerOffer"]->OptString();
        Do(R"({"cmd":"tap","path":"FlyerDialog/Panel/Video"})");
        HandleAd(Dump());
        if (offer == "diamonds") {
            rubies += 60;
            Check(Dump(), "flyer diamonds");
        } else {
            // The badge flies (1.4 s), then the rate runs for 60 s.
            Advance(1.6);
            auto five = Dump();
            EXPECT_TRUE((*(*five)["fiveRate"])["on"]->OptBool(false)) << five->ToString();
            EXPECT_NEAR((*(*five)["fiveRate"])["endsIn"]->OptDouble(0), 60.0 - 0.2, 0.3);
        }
        ++flyers;
    }

    static int CountPlanes(const JObjectPtr& d) {
        int n = 0;
        for (int i = 0; i < Places(d); ++i) n += Content(d, i) == "plane";
        return n;
    }
    static int CountEmpty(const JObjectPtr& d) {
        int n = 0;
        for (int i = 0; i < Places(d); ++i) n += Content(d, i) == "empty";
        return n;
    }
    // Taps one closed box, or merges one pair of equal planes; false when there is nothing to do.
    bool Tidy(const JObjectPtr& d) {
        for (int i = 0; i < Places(d); ++i)
            if (Content(d, i) == "box" && !(*Place(d, i))["opened"]->OptBool(true)) {
                Do(R"({"cmd":"press","at":)" + std::to_string(i) + "}");
                Do(R"({"cmd":"release","at":)" + std::to_string(i) + "}");
                Advance(0.8);
                return true;
            }
        std::map<int, int> seen;
        for (int i = 0; i < Places(d); ++i) {
            if (Content(d, i) != "plane" || Flying(d, i)) continue;
            int level = Level(d, i);
            if (seen.count(level)) {
                Do(R"({"cmd":"drag","from":)" + std::to_string(i) + R"(,"to":)" +
                   std::to_string(seen[level]) + "}");
                Advance(1.0);
                return true;
            }
            seen[level] = i;
        }
        return false;
    }

    decimal coins;
    int rubies = 0;
    int places = 4, lanes = 4;
    std::vector<int> levelUps;
    int placeLevels = 0, seniorBoxes = 0, speedBoxes = 0, flyers = 0, shopBuys = 0;
};

TEST_F(RewardsPlay, ShopHigherBoxFlyerAndLevelUpsPayWhatTheRulesSay) {
    PlayTheTutorial();
    // From here no plane flies: the balances move only by what the player does.
    auto start = Dump();
    coins = Dec((*start)["coins"]);
    rubies = (*start)["rubies"]->OptInt(0);
    Settle();

    for (int step = 0; step < 400; ++step) {
        auto d = Dump();
        Check(d, "step");
        bool done = shopBuys > 0 && seniorBoxes + speedBoxes > 0 && flyers > 0 && placeLevels > 0;
        if (done) break;
        if ((*(*d)["flyer"])["visible"]->OptBool(false) && flyers == 0) {
            Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Flyer"})");
            Advance(0.3);
            Settle();
            continue;
        }
        // The shop: the newest coin row once levels are unlocked, into the first free place.
        int unlocked = (*d)["unlockedLevel"]->OptInt(0);
        if (shopBuys == 0 && unlocked >= 3 && CountEmpty(d) > 0) {
            auto row = (*(*(*d)["shop"])["planes"])[0];
            ASSERT_EQ((*row)["buy"]->OptString(), "coins");
            decimal price = Dec((*row)["price"]);
            ASSERT_GE(coins, price);
            Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Shop"})");
            Advance(0.5);
            ASSERT_EQ(Top(Dump()), "UI/ShopDialog");
            Do(R"({"cmd":"tap","path":"Level1/Buy"})");
            coins = coins - price;
            auto bought = Dump();
            Check(bought, "shop purchase");
            EXPECT_EQ(CountEmpty(bought), CountEmpty(d) - 1);
            // The coin price of level 1 rose by its buy rate.
            EXPECT_EQ(Dec((*(*(*(*bought)["shop"])["planes"])[0])["price"]),
                      decimal::Truncate(price * decimal::FromFloat(1.07f)));
            Do(R"({"cmd":"tap","path":"ShopDialog/Panel/Close"})");
            ++shopBuys;
            Advance(0.5);
            continue;
        }
        if (!Tidy(d)) Advance(5.0);
        Settle();
    }
    EXPECT_EQ(shopBuys, 1);
    EXPECT_GE(seniorBoxes + speedBoxes, 1);
    EXPECT_GE(flyers, 1);
    EXPECT_GE(placeLevels, 1);
    ASSERT_FALSE(levelUps.empty());
    EXPECT_EQ(levelUps.front(), 2);
}

}  // namespace
}  // namespace e2e
