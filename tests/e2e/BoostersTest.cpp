// A new player's first boosters through the automation driver: the first auto merge and the first
// speed x2 boost (both free, reached through their hints), both surviving a restart, then an hour
// away and the offline earnings offered on return.
#include "tests/e2e/DriverFixture.h"

namespace e2e {
namespace {

using engine::decimal;

class FirstBoosters : public DriverFixture {
protected:
    std::string Pages(const framework::JObjectPtr& d) { return (*(*(*d)["ui"])["pages"])[0]->ToString(); }
    int64_t Int(const framework::JObjectPtr& d, const char* key) {
        return static_cast<int64_t>((*d)[key]->OptDouble(-1));
    }
};

TEST_F(FirstBoosters, AutoMergeAndSpeedX2ThenAnHourAwayOffersTheRightAmount) {
    PlayTheTutorial();

    // Five seconds after the plane came back the auto-merge hint points at its button.
    auto hint = Dump();
    ASSERT_EQ(Pages(hint), R"({"groups":[["UI/BaseUI"],["UI/AutoMergeHelp"]]})") << hint->ToString();
    Do(R"({"cmd":"tap","path":"AutoMergeHelp/Target"})");
    Advance(0.6);
    auto dialog = Dump();
    ASSERT_EQ(Pages(dialog), R"({"groups":[["UI/BaseUI"],["UI/AlphaBG","UI/AutoMergeDialog"]]})")
        << dialog->ToString();
    Do(R"({"cmd":"tap","path":"AutoMergeDialog/Panel/FreeBtn"})");
    auto running = Dump();
    EXPECT_TRUE((*running)["autoMergeRunning"]->OptBool(false));
    EXPECT_EQ(Int(running, "autoMergeEnd"), Int(running, "wallClock") + 180);
    EXPECT_EQ(Int(running, "autoMergeLeft"), 180);

    // Two new level-1 planes merge by themselves into a level-2 plane, which then merges with the
    // level-2 plane already there: a new level, whose dialog opens.
    TapBuy();
    TapBuy();
    Advance(3.0);
    auto merged = Dump();
    EXPECT_EQ(Content(merged, 0), "plane") << merged->ToString();
    EXPECT_EQ(Level(merged, 0), 3);
    // The other places hold no plane (a gift box may have dropped into one since the tutorial ended).
    for (int i = 1; i < 4; ++i) EXPECT_NE(Content(merged, i), "plane") << i;
    EXPECT_EQ((*merged)["unlockedLevel"]->OptInt(0), 3);
    ASSERT_EQ(Pages(merged), R"({"groups":[["UI/BaseUI"],["UI/AlphaBG","UI/MergePlane"]]})");
    Do(R"({"cmd":"tap","path":"MergePlane/Panel/Close"})");

    // Once the screen is calm the speed x2 hint shows (asked for by the free auto merge); its
    // button opens the dialog.
    Advance(0.6);
    ASSERT_EQ(Pages(Dump()), R"({"groups":[["UI/BaseUI"],["UI/SpeedX2Help"]]})");
    Do(R"({"cmd":"tap","path":"SpeedX2Help/Target"})");
    Advance(0.6);
    auto x2Dialog = Dump();
    ASSERT_EQ(Pages(x2Dialog), R"({"groups":[["UI/BaseUI"],["UI/AlphaBG","UI/SpeedX2Dialog"]]})");
    Do(R"({"cmd":"tap","path":"SpeedX2Dialog/Panel/FreeBtn"})");
    Advance(0.5);
    auto boosted = Dump();
    EXPECT_EQ(Pages(boosted), R"({"groups":[["UI/BaseUI"]]})");
    // The tap lands within the second after the dump before it.
    EXPECT_GE(Int(boosted, "speedX2End"), Int(x2Dialog, "wallClock") + 150);
    EXPECT_LE(Int(boosted, "speedX2End"), Int(x2Dialog, "wallClock") + 151);
    EXPECT_EQ(Int(boosted, "speedX2Left"), Int(boosted, "speedX2End") - Int(boosted, "wallClock"));

    // On the runway the rate shows doubled.
    Do(R"({"cmd":"drag","from":0,"to":"runway"})");
    Advance(0.5);
    auto flying = Dump();
    auto runway = (*flying)["runway"];
    EXPECT_TRUE((*runway)["speedX2"]->OptBool(false));
    EXPECT_EQ(Dec((*runway)["shownRate"]), Dec((*runway)["earningPerSec"]) * decimal(2));

    // Both boosters survive a restart with the seconds left.
    int64_t x2Left = Int(flying, "speedX2Left"), amLeft = Int(flying, "autoMergeLeft");
    Do(R"({"cmd":"restart","awaySeconds":20})");
    auto back = Dump();
    EXPECT_TRUE((*back)["autoMergeRunning"]->OptBool(false));
    EXPECT_NEAR(static_cast<double>(Int(back, "autoMergeLeft")), static_cast<double>(amLeft - 20), 1.0);
    EXPECT_NEAR(static_cast<double>(Int(back, "speedX2Left")), static_cast<double>(x2Left - 20), 1.0);

    // An hour away: the offline dialog pays 10 % of the runway's rate for the time away.
    Do(R"({"cmd":"restart","awaySeconds":3600})");
    Advance(3.0);
    auto offline = Dump();
    auto o = (*offline)["offline"];
    ASSERT_TRUE(o->IsObject()) << offline->ToString();
    int seconds = (*o)["seconds"]->OptInt(0);
    EXPECT_GE(seconds, 3600);
    EXPECT_LE(seconds, 3602);
    decimal rate = Dec((*(*offline)["runway"])["earningPerSec"]);
    ASSERT_GT(rate, decimal(0));
    decimal base = rate * decimal(seconds) / decimal(10);
    EXPECT_EQ(Dec((*o)["base"]), base);
    EXPECT_EQ(Dec((*o)["value"]), base);
    EXPECT_EQ((*o)["rubyText"]->OptString(), "10");
    EXPECT_FALSE((*offline)["autoMergeRunning"]->OptBool(true));
    EXPECT_EQ(Int(offline, "speedX2Left"), 0);
}

}  // namespace
}  // namespace e2e
