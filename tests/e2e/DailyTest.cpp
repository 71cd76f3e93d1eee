// Three days of a player through the automation driver: the wall clock moved with `clock`, the
// sign-in calendar each day, the day's tasks counted from real purchases, merges and free-diamond
// videos and reset at the first start of the next day; every balance read from `dump`.
#include <string>

#include "tests/e2e/DriverFixture.h"

namespace e2e {
namespace {

constexpr int64_t ZONE = 8 * 3600;
// 09:00 local time (UTC+8) on 2026-01-02.
constexpr int64_t DAY1_9AM = 1767283200 + 9 * 3600;

class DailyPlayer : public DriverFixture {
protected:
    void SetClock(int64_t now) {
        Do(R"({"cmd":"clock","now":)" + std::to_string(now) + R"(,"utcOffset":)" + std::to_string(ZONE) +
           "}");
    }
    void Restart() { Do(R"({"cmd":"restart"})"); }
    static framework::JTokenPtr Daily(const framework::JObjectPtr& d) { return (*d)["daily"]; }
    static framework::JTokenPtr Task(const framework::JObjectPtr& d, int type) {
        framework::JTokenPtr tasks = (*Daily(d))["tasks"];
        for (int i = 0; i < tasks->Count(); ++i)
            if ((*(*tasks)[i])["type"]->OptInt(0) == type) return (*tasks)[i];
        ADD_FAILURE() << "no task " << type << " in " << d->ToString();
        return framework::JToken::Parse("{}");
    }
    static int Progress(const framework::JObjectPtr& d, int type) {
        return (*Task(d, type))["progress"]->OptInt(-1);
    }
    static framework::JTokenPtr Sign(const framework::JObjectPtr& d) { return (*Daily(d))["sign"]; }
    static bool PageOpen(const framework::JObjectPtr& d, const std::string& tpl) {
        return (*(*d)["ui"])["pages"]->ToString().find(tpl) != std::string::npos;
    }
    // The boosters' one-time hints open over a calm hangar once the tutorial is done; a player
    // taps their target and closes the booster's dialog. Taps on hints that are not up are
    // refused by the driver and change nothing.
    void DismissBoosterHints() {
        Advance(0.5);
        for (const char* hint : {"AutoMerge", "SpeedX2"}) {
            std::string name = hint;
            auto tapped = driver->ExecuteLineResult(R"({"cmd":"tap","path":")" + name + R"(Help/Target"})");
            if (!(*tapped)["ok"]->OptBool(false)) continue;
            Advance(0.5);
            driver->ExecuteLineResult(R"({"cmd":"tap","path":")" + name + R"(Dialog/Panel/Close"})");
            Advance(0.5);
        }
    }
};

TEST_F(DailyPlayer, SignsInEachDayAndTasksStartAgainEachMorning) {
    SetClock(DAY1_9AM);
    Restart();
    auto start = Dump();
    EXPECT_EQ(Progress(start, 1001), 0);
    EXPECT_EQ((*Sign(start))["streak"]->OptInt(-1), 0);
    EXPECT_FALSE((*Sign(start))["todayTaken"]->OptBool(true));
    int rubies = (*start)["rubies"]->OptInt(-1);

    // Day 1: two purchases and a merge count; a plane sent round the runway and called back ends
    // the tutorial.
    TapBuy();
    TapBuy();
    Do(R"({"cmd":"drag","from":1,"to":0})");
    Advance(1.0);
    Do(R"({"cmd":"tap","path":"MergePlane/Panel/Close"})");
    Advance(0.5);
    auto played = Dump();
    EXPECT_EQ(Progress(played, 1002), 2);
    EXPECT_EQ(Progress(played, 1001), 1);
    EXPECT_FALSE((*Task(played, 1001))["complete"]->OptBool(true));
    Do(R"({"cmd":"drag","from":0,"to":"runway"})");
    Advance(3.0);
    Do(R"({"cmd":"press","at":0})");
    Do(R"({"cmd":"release","at":0})");
    Advance(3.0);

    // Later that day the calendar opens by itself once the hangar is calm: day 1, 10 diamonds.
    SetClock(DAY1_9AM + 3 * 3600);
    Restart();
    auto noon = Dump();
    EXPECT_EQ(Progress(noon, 1002), 2) << "same day: the tasks are kept";
    Advance(1.0);
    auto opened = Dump();
    ASSERT_TRUE(PageOpen(opened, "UI/DailySignDialog")) << opened->ToString();
    Do(R"({"cmd":"tap","path":"DailySignDialog/Panel/Buttons/Sign"})");
    auto signed1 = Dump();
    EXPECT_EQ((*signed1)["rubies"]->OptInt(-1), rubies + 10);
    EXPECT_EQ((*Sign(signed1))["streak"]->OptInt(-1), 1);
    EXPECT_TRUE((*Sign(signed1))["todayTaken"]->OptBool(false));
    EXPECT_EQ(Count((*signed1)["analytics"], "event", "签到"), 1);
    Do(R"({"cmd":"tap","path":"DailySignDialog/Panel/Close"})");
    Advance(0.5);
    // A second start the same day neither opens the calendar nor pays again.
    Restart();
    Advance(1.0);
    auto again = Dump();
    EXPECT_FALSE(PageOpen(again, "UI/DailySignDialog"));
    EXPECT_EQ((*again)["rubies"]->OptInt(-1), rubies + 10);

    // Day 2: a new day of tasks; the calendar's video doubles day 2 (15 -> 30).
    SetClock(DAY1_9AM + 86400);
    Restart();
    auto day2 = Dump();
    EXPECT_EQ(Progress(day2, 1002), 0);
    EXPECT_EQ(Progress(day2, 1001), 0);
    Advance(1.0);
    ASSERT_TRUE(PageOpen(Dump(), "UI/DailySignDialog"));
    Do(R"({"cmd":"tap","path":"DailySignDialog/Panel/Buttons/Double"})");
    auto watching = Dump();
    ASSERT_FALSE((*watching)["ad"]->IsNull()) << watching->ToString();
    Advance(16.0);
    if (!(*Dump())["ad"]->IsNull()) Do(R"({"cmd":"host","action":"closeAd"})");
    Advance(0.5);
    auto signed2 = Dump();
    EXPECT_EQ((*signed2)["rubies"]->OptInt(-1), rubies + 10 + 30);
    EXPECT_EQ((*Sign(signed2))["streak"]->OptInt(-1), 2);
    Do(R"({"cmd":"tap","path":"DailySignDialog/Panel/Close"})");
    Advance(0.5);
    DismissBoosterHints();
    TapBuy();
    auto bought = Dump();
    EXPECT_EQ(Progress(bought, 1002), 1) << bought->ToString();

    // Day 3, just after local midnight: the streak goes on (day 3, 20 diamonds).
    SetClock(DAY1_9AM + 2 * 86400 - 9 * 3600 + 60);
    Restart();
    auto day3 = Dump();
    EXPECT_EQ(Progress(day3, 1002), 0);
    Advance(1.0);
    ASSERT_TRUE(PageOpen(Dump(), "UI/DailySignDialog"));
    Do(R"({"cmd":"tap","path":"DailySignDialog/Panel/Buttons/Sign"})");
    auto signed3 = Dump();
    EXPECT_EQ((*signed3)["rubies"]->OptInt(-1), rubies + 10 + 30 + 20);
    EXPECT_EQ((*Sign(signed3))["streak"]->OptInt(-1), 3);

    Do(R"({"cmd":"tap","path":"DailySignDialog/Panel/Close"})");
    Advance(0.5);
    DismissBoosterHints();

    TapBuy();
    ASSERT_EQ(Progress(Dump(), 1002), 1);

    // The hangar's free-diamond video twice (five minutes apart) completes the GetRuby task.
    int day3Rubies = (*signed3)["rubies"]->OptInt(-1);
    for (int video = 1; video <= 2; ++video) {
        SCOPED_TRACE(video);
        Do(R"({"cmd":"tap","path":"BaseUI/Canvas/FreeRuby/Offer"})");
        ASSERT_FALSE((*Dump())["ad"]->IsNull());
        Advance(16.0);
        if (!(*Dump())["ad"]->IsNull()) Do(R"({"cmd":"host","action":"closeAd"})");
        Advance(0.5);
        auto paid = Dump();
        EXPECT_EQ((*paid)["rubies"]->OptInt(-1), day3Rubies + 10 * video);
        EXPECT_EQ(Progress(paid, 1003), video);
        Advance(301.0);
    }
    auto videos = Dump();
    EXPECT_TRUE((*Task(videos, 1003))["complete"]->OptBool(false));
    EXPECT_EQ((*Daily(videos))["completeNotClaimed"]->OptInt(-1), 1);
    int afterVideos = (*videos)["rubies"]->OptInt(-1);

    // The free-diamond task is claimed once from the Tasks button: its reward is paid once.
    Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Tasks"})");
    Advance(0.5);
    ASSERT_TRUE(PageOpen(Dump(), "UI/DailyTaskDialog"));
    const int rewardRow = [&] {
        for (int row = 1; row <= 3; ++row) {
            auto r = driver->ExecuteLineResult(R"({"cmd":"tap","path":"DailyTaskDialog/Panel/Rows/Task)" +
                                               std::to_string(row) + R"(/Button"})");
            Advance(0.5);
            if ((*Task(Dump(), 1003))["claimed"]->OptBool(false)) return row;
        }
        return 0;
    }();
    ASSERT_NE(rewardRow, 0) << "a row claims the free-diamond task";
    auto claimed = Dump();
    const int paidForTask = (*claimed)["rubies"]->OptInt(-1) - afterVideos;
    EXPECT_EQ(paidForTask, 20);
    // The claimed row is gone; tapping where it was pays nothing more.
    driver->ExecuteLineResult(R"({"cmd":"tap","path":"DailyTaskDialog/Panel/Rows/Task)" +
                              std::to_string(rewardRow) + R"(/Button"})");
    Advance(0.5);
    EXPECT_EQ((*Dump())["rubies"]->OptInt(-1), afterVideos + 20) << "claimed once";
    Do(R"({"cmd":"tap","path":"DailyTaskDialog/Panel/Close"})");
    Advance(0.5);
    ASSERT_FALSE(PageOpen(Dump(), "UI/DailyTaskDialog"));

    // One spin for 50 diamonds: the wheel turns four seconds and pays the drawn sector's prize.
    Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Spin"})");
    Advance(0.5);
    ASSERT_TRUE(PageOpen(Dump(), "UI/LuckySpinDialog"));
    const int beforeSpin = afterVideos + 20;
    Do(R"({"cmd":"tap","path":"LuckySpinDialog/Panel/Buttons/Spin"})");
    Advance(0.5);
    EXPECT_EQ((*Dump())["rubies"]->OptInt(-1), beforeSpin - 50);
    Advance(5.0);
    auto spun = Dump();
    auto spin = (*Daily(spun))["spin"];
    ASSERT_TRUE((*spin)["sector"]->IsValid()) << spun->ToString();
    const std::string prize = (*spin)["prize"]->OptString();
    const int won = prize.starts_with("ruby+") ? std::stoi(prize.substr(5)) : 0;
    EXPECT_EQ((*spun)["rubies"]->OptInt(-1), beforeSpin - 50 + won) << prize;
    if (prize.starts_with("speedX2+")) {
        EXPECT_GT((*spun)["speedX2Left"]->OptInt(0), 0) << prize;
    }
    if (prize == "autoMerge") {
        EXPECT_TRUE((*spun)["autoMergeRunning"]->OptBool(false)) << prize;
    }
    Do(R"({"cmd":"back"})");
    Advance(0.5);
    afterVideos = (*Dump())["rubies"]->OptInt(-1);

    // The clock moved back to day 2 grants nothing and resets nothing.
    SetClock(DAY1_9AM + 86400 + 3600);
    Restart();
    Advance(1.0);
    auto back = Dump();
    EXPECT_FALSE(PageOpen(back, "UI/DailySignDialog"));
    EXPECT_EQ((*back)["rubies"]->OptInt(-1), afterVideos);
    EXPECT_EQ(Progress(back, 1002), 1);
    EXPECT_EQ(Progress(back, 1003), 2);
    EXPECT_TRUE((*Sign(back))["todayTaken"]->OptBool(false));
}

}  // namespace
}  // namespace e2e
