// A new player's first minutes through the automation driver: buy, merge, fly, earn, sell, quit and
// come back. Expected amounts come from what the game itself shows (offer prices, the shown rate),
// so the checks hold whatever the catalogue's numbers are.
#include "tests/e2e/DriverFixture.h"

namespace e2e {
namespace {

using engine::decimal;

class NewPlayer : public DriverFixture {};

TEST_F(NewPlayer, BuysMergesFliesEarnsSellsAndComesBackToTheSameHangar) {
    auto start = Dump();
    ASSERT_EQ((*start)["places"]->Count(), 4);
    EXPECT_EQ((*(*start)["runway"])["lanes"]->OptInt(0), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Content(start, i), "empty");
    decimal coins0 = Dec((*start)["coins"]);

    // Two purchases, each paying the price the buy button showed.
    decimal price0 = Dec((*(*start)["offer"])["price"]);
    TapBuy();
    auto afterOne = Dump();
    EXPECT_EQ(Dec((*afterOne)["coins"]), coins0 - price0);
    decimal price1 = Dec((*(*afterOne)["offer"])["price"]);
    EXPECT_GT(price1, price0) << "prices grow with every purchase";
    TapBuy();
    Advance(0.5);
    auto afterTwo = Dump();
    EXPECT_EQ(Dec((*afterTwo)["coins"]), coins0 - price0 - price1);
    ASSERT_EQ(Content(afterTwo, 0), "plane");
    ASSERT_EQ(Content(afterTwo, 1), "plane");
    EXPECT_EQ(Level(afterTwo, 0), 1);
    EXPECT_EQ(Level(afterTwo, 1), 1);
    EXPECT_EQ(Count((*afterOne)["sounds"], "name", "Buy"), 1);
    EXPECT_EQ(Count((*afterTwo)["sounds"], "name", "Buy"), 1)
        << "each dump lists only what came after the last";

    // Dropping one plane on the other merges them into one plane of the next level on the drop place.
    Do(R"({"cmd":"drag","from":1,"to":0})");
    Advance(1.0);
    auto merged = Dump();
    EXPECT_EQ(Content(merged, 0), "plane");
    EXPECT_EQ(Level(merged, 0), 2);
    EXPECT_EQ(Content(merged, 1), "empty");
    EXPECT_EQ((*merged)["unlockedLevel"]->OptInt(0), 2);
    EXPECT_GT((*(*merged)["player"])["experience"]->OptInt(0), 0);
    EXPECT_EQ(Dec((*merged)["coins"]), coins0 - price0 - price1) << "a merge costs nothing";
    // The new level opens its dialog over the hangar; its button closes it with one step back.
    ASSERT_TRUE((*(*merged)["ui"])["dialogOpen"]->OptBool(false)) << merged->ToString();
    Do(R"({"cmd":"tap","path":"MergePlane/Panel/Close"})");
    Advance(0.5);
    auto closed = Dump();
    EXPECT_FALSE((*(*closed)["ui"])["dialogOpen"]->OptBool(true));
    EXPECT_EQ((*(*(*closed)["ui"])["pages"])[0]->ToString(), R"({"groups":[["UI/BaseUI"]]})");

    // On the runway the plane flies and the hangar shows its earnings per second.
    Do(R"({"cmd":"drag","from":0,"to":"runway"})");
    Advance(0.2);
    auto flying = Dump();
    ASSERT_TRUE(Flying(flying, 0)) << flying->ToString();
    auto runway = (*flying)["runway"];
    EXPECT_EQ((*runway)["flying"]->OptInt(0), 1);
    EXPECT_EQ(Dec((*runway)["earningPerSec"]), Dec((*Place(flying, 0))["earnings"]));
    decimal rate = Dec((*runway)["shownRate"]);
    ASSERT_GT(rate, decimal(0));
    EXPECT_EQ((*runway)["rateText"]->OptString(), rate.ToString() + "/s");

    // Laps pay at the shown rate: over 30 s the coins grow by at most rate x 30 and by at least
    // rate x (30 - one lap); a lap takes well under 15 s at this level.
    decimal before = Dec((*flying)["coins"]);
    Advance(30.0);
    auto earned = Dump();
    decimal gain = Dec((*earned)["coins"]) - before;
    EXPECT_LE(gain, rate * decimal(30));
    EXPECT_GE(gain, rate * decimal(15));
    EXPECT_GE(Count((*earned)["sounds"], "name", "Goal"), 2);

    // A tap on the flying plane calls it back; the rate drops at once.
    Do(R"({"cmd":"press","at":0})");
    Do(R"({"cmd":"release","at":0})");
    auto calling = Dump();
    EXPECT_EQ((*(*calling)["runway"])["rateText"]->OptString(), "0/s");
    Advance(8.0);
    auto landed = Dump();
    EXPECT_FALSE(Flying(landed, 0));
    EXPECT_EQ((*(*landed)["runway"])["flying"]->OptInt(-1), 0);
    // Five seconds after the first plane came back the auto-merge hint covers the hangar; a tap
    // beside its button closes it.
    ASSERT_TRUE((*(*landed)["ui"])["dialogOpen"]->OptBool(false));
    Do(R"({"cmd":"tap","path":"AutoMergeHelp/Block"})");
    EXPECT_FALSE((*(*Dump())["ui"])["dialogOpen"]->OptBool(true));

    // Selling a freshly bought plane gives half the current price of its level. With the tutorial
    // done, gift boxes drop into free places every 10 s: the plane goes to the first free one.
    int free = 0;
    while (free < 4 && Content(landed, free) != "empty") ++free;
    ASSERT_LT(free, 4) << landed->ToString();
    TapBuy();
    Advance(0.5);
    auto bought = Dump();
    ASSERT_EQ(Content(bought, free), "plane");
    ASSERT_EQ(Level(bought, free), 1);
    ASSERT_EQ((*(*bought)["offer"])["index"]->OptInt(-1), 0) << "the offer is still the level-1 plane";
    decimal currentPrice = Dec((*(*bought)["offer"])["price"]);
    decimal coinsBeforeSale = Dec((*bought)["coins"]);
    Do(R"({"cmd":"drag","from":)" + std::to_string(free) + R"(,"to":"sell"})");
    Advance(1.0);
    auto sold = Dump();
    EXPECT_EQ(Content(sold, free), "empty");
    EXPECT_EQ(Dec((*sold)["coins"]), coinsBeforeSale + decimal::Truncate(currentPrice / decimal(2)));

    // Quit and come back on the same data directory: the same hangar, balances and progress.
    Do(R"({"cmd":"restart"})");
    auto back = Dump();
    EXPECT_EQ((*back)["coins"]->OptString(), (*sold)["coins"]->OptString());
    EXPECT_EQ((*back)["places"]->ToString(), (*sold)["places"]->ToString());
    EXPECT_EQ((*back)["player"]->ToString(), (*sold)["player"]->ToString());
    EXPECT_EQ((*back)["unlockedLevel"]->OptInt(0), 2);
    EXPECT_EQ((*(*back)["offer"])["price"]->OptString(), (*(*sold)["offer"])["price"]->OptString());
}

TEST_F(NewPlayer, APlaneFlyingAtQuitTakesOffAgainAfterComingBack) {
    TapBuy();
    Advance(0.5);
    Do(R"({"cmd":"drag","from":0,"to":"runway"})");
    Advance(1.0);
    ASSERT_TRUE(Flying(Dump(), 0));

    Do(R"({"cmd":"restart"})");
    Advance(1.0);
    auto back = Dump();
    EXPECT_TRUE(Flying(back, 0)) << back->ToString();
    EXPECT_EQ((*(*back)["runway"])["flying"]->OptInt(0), 1);
    EXPECT_NE((*(*back)["runway"])["rateText"]->OptString(), "0/s");
}

TEST_F(NewPlayer, AFullHangarChargesNothingAndSaysSo) {
    for (int i = 0; i < 4; ++i) TapBuy();
    auto full = Dump();
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Content(full, i), "plane");
    TapBuy();
    auto refused = Dump();
    EXPECT_EQ((*refused)["coins"]->OptString(), (*full)["coins"]->OptString());
    ASSERT_EQ((*refused)["toasts"]->Count(), 1);
    EXPECT_FALSE((*(*refused)["toasts"])[0]->OptString().empty());
}

}  // namespace
}  // namespace e2e
