#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/security/PlayerPrefsAES.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/PlaneSprite.h"
#include "game/rewards/DailyTask.h"
#include "game/rewards/DailyTaskDialog.h"
#include "game/rewards/TaskItem.h"
#include "tests/game/rewards/DailyFixture.h"

using dailytest::DailyFixture;
using framework::PlayerPrefsAES;
using game::CurrencyController;
using game::DailyTask;
using game::TaskType;

namespace {

class DailyTaskTest : public DailyFixture {
protected:
    DailyTask& Tasks() { return daily->Tasks(); }
    const game::TaskInfo& Info(TaskType t) { return *Tasks().GetTaskInfo(static_cast<int>(t)); }
    game::Plane* Put(int place, int level) { return Home()->SpawnAPlane(level - 1, Place(place), false); }
};

TEST_F(DailyTaskTest, PackagedTableHoldsTheThreeTasks) {
    auto table = game::TaskInfo::LoadTable();
    ASSERT_EQ(table.size(), 3u);
    for (int type : {1001, 1002, 1003}) {
        ASSERT_TRUE(table.count(type)) << type;
        EXPECT_GT(table[type].Target, 0);
        EXPECT_GT(table[type].RewardAmount, 0);
        EXPECT_EQ(table[type].Progress, 0);
    }
}

TEST_F(DailyTaskTest, FirstRowOfATypeWinsAndABrokenTableGivesNoTasks) {
    std::ofstream(patch.Path() / "TaskInfos.xml")
        << "<Table><Row Type=\"1001\" Target=\"3\" RewardType=\"0\" RewardAmount=\"7\"/>"
           "<Row Type=\"1001\" Target=\"9\" RewardType=\"1\" RewardAmount=\"9\"/>"
           "<Row Type=\"1002\" Target=\"x\"/></Table>";
    auto table = game::TaskInfo::LoadTable();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[1001].Target, 3);
    EXPECT_EQ(table[1001].RewardAmount, 7);
    std::ofstream(patch.Path() / "TaskInfos.xml") << "not xml <";
    engine::ResourceLoader::ClearCache();
    EXPECT_TRUE(game::TaskInfo::LoadTable().empty());
    // The game still starts, and counting a task without a row does nothing.
    StartDaily();
    daily->AddTask(TaskType::Merge, 1);
    EXPECT_FALSE(daily->TaskShowsRedPoint());
}

TEST_F(DailyTaskTest, RealMergesAndPurchasesCountAndCompleteOnce) {
    StartDaily();
    // A purchase with the buy button counts one plane.
    TapBuy();
    EXPECT_EQ(Info(TaskType::BuyPlane).Progress, 1);
    const int target = Info(TaskType::Merge).Target;
    Tasks().AddTask(TaskType::Merge, target - 2);
    EXPECT_EQ(taskEvents, 0);
    // One real merge on the hangar.
    Put(1, 1);
    Put(2, 1);
    DragPlace(1, 2);
    Advance(0.6f);
    EXPECT_EQ(Info(TaskType::Merge).Progress, target - 1);
    EXPECT_FALSE(Home()->taskRedPoint->activeSelf());
    Tasks().AddTask(TaskType::Merge, 1);
    EXPECT_TRUE(Info(TaskType::Merge).IsComplete());
    EXPECT_EQ(taskEvents, 1);
    EXPECT_EQ(Tasks().TaskCompleteNum(), 1);
    // The hangar's red dot follows the event.
    EXPECT_TRUE(Home()->taskRedPoint->activeSelf());
    Tasks().AddTask(TaskType::Merge, 1);
    EXPECT_EQ(Info(TaskType::Merge).Progress, target);
    EXPECT_EQ(taskEvents, 1);
    EXPECT_EQ(PlayerPrefsAES::GetInt(DailyTask::TASK_COMPLETE_NUM, -1), 1);
}

TEST_F(DailyTaskTest, ClaimPaysOnceAndSurvivesARestart) {
    At(1, 9);
    StartDaily();
    auto merge = Info(TaskType::Merge);
    auto ruby = Info(TaskType::GetRuby);
    ASSERT_EQ(merge.RewardType, 0);
    ASSERT_EQ(ruby.RewardType, 1);
    EXPECT_FALSE(Tasks().Receive(1003));  // not complete yet
    Tasks().AddTask(TaskType::Merge, merge.Target);
    Tasks().AddTask(TaskType::GetRuby, ruby.Target);
    EXPECT_EQ(Tasks().TaskCompleteNum(), 2);
    engine::decimal coins = CurrencyController::GetTotalCoin();
    int32_t rubies = CurrencyController::GetRuby();
    EXPECT_TRUE(Tasks().Receive(1001));
    EXPECT_TRUE(Tasks().Receive(1003));
    EXPECT_FALSE(Tasks().Receive(1001));
    EXPECT_EQ(CurrencyController::GetTotalCoin(), coins + engine::decimal(merge.RewardAmount));
    EXPECT_EQ(CurrencyController::GetRuby(), rubies + ruby.RewardAmount);
    EXPECT_EQ(Tasks().TaskCompleteNum(), 0);
    EXPECT_EQ(taskEvents, 4);
    auto events = Events("每日任务");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].at("任务类型"), "Merge");
    EXPECT_EQ(events[1].at("任务类型"), "GetRuby");
    // Later the same day (a restart) the rewards stay taken.
    At(1, 18);
    RestartDaily();
    EXPECT_TRUE(Info(TaskType::Merge).IsReceive);
    EXPECT_FALSE(Tasks().Receive(1001));
    EXPECT_EQ(CurrencyController::GetRuby(), rubies + ruby.RewardAmount);
    EXPECT_EQ(
        PlayerPrefsAES::GetString(DailyTask::TASK_STATUS, ""),
        "{\"1001\":{\"Progress\":" + std::to_string(merge.Target) +
            ",\"IsReceive\":true},\"1002\":{\"Progress\":0,\"IsReceive\":false},\"1003\":{\"Progress\":" +
            std::to_string(ruby.Target) + ",\"IsReceive\":true}}");
}

// Starts at 23:59 local time, counts, plays on past midnight (no reset while running), then starts
// again at 00:01 (reset), in three time zones.
TEST_F(DailyTaskTest, ResetOnlyAtTheFirstStartAfterLocalMidnight) {
    for (int offset : {8 * 3600, -5 * 3600, 0}) {
        SCOPED_TRACE(offset);
        engine::PlayerPrefs::DeleteAll();
        game::Utils::Reset();
        zone = offset;
        At(1, 12);
        RestartDaily();
        Tasks().AddTask(TaskType::Merge, 2);
        At(1, 23, 59);
        RestartDaily();
        EXPECT_EQ(Info(TaskType::Merge).Progress, 2);  // same day: kept
        engine::SystemClock::Advance(120);             // 00:01 while running
        Tasks().AddTask(TaskType::Merge, 1);
        EXPECT_EQ(Info(TaskType::Merge).Progress, 3);
        RestartDaily();  // the first start of the new day; counts are stored as they change
        EXPECT_EQ(Info(TaskType::Merge).Progress, 0);
        EXPECT_EQ(PlayerPrefsAES::GetLong(DailyTask::FLUSH_TASK_TIME, 0), Local(2, 0, 1));
        Tasks().AddTask(TaskType::Merge, 1);
        At(2, 22);
        RestartDaily();  // later that day: kept
        EXPECT_EQ(Info(TaskType::Merge).Progress, 1);
    }
}

TEST_F(DailyTaskTest, ResetStampAtMidnightExactlyBelongsToTheDayBefore) {
    At(2, 0, 0, 0);
    RestartDaily();
    Tasks().AddTask(TaskType::Merge, 2);
    ASSERT_EQ(PlayerPrefsAES::GetLong(DailyTask::FLUSH_TASK_TIME, 0), Local(2, 0));
    At(2, 9);
    RestartDaily();  // stamped at 00:00:00: reset again
    EXPECT_EQ(Info(TaskType::Merge).Progress, 0);
    PlayerPrefsAES::SetLong(DailyTask::FLUSH_TASK_TIME, Local(2, 0, 0, 1));
    Tasks().AddTask(TaskType::Merge, 2);
    Tasks().SaveData();
    At(2, 10);
    RestartDaily();  // a second after midnight: today's
    EXPECT_EQ(Info(TaskType::Merge).Progress, 2);
}

TEST_F(DailyTaskTest, ClockMovedBackNeverResetsNorPaysTwice) {
    At(5, 10);
    StartDaily();
    Tasks().AddTask(TaskType::Merge, Info(TaskType::Merge).Target);
    ASSERT_TRUE(Tasks().Receive(1001));
    Tasks().AddTask(TaskType::BuyPlane, 3);
    At(4, 9);  // the day before
    RestartDaily();
    EXPECT_EQ(Info(TaskType::BuyPlane).Progress, 3);
    EXPECT_TRUE(Info(TaskType::Merge).IsReceive);
    EXPECT_FALSE(Tasks().Receive(1001));
    At(5, 11);
    RestartDaily();
    EXPECT_EQ(Info(TaskType::BuyPlane).Progress, 3);
    EXPECT_FALSE(Tasks().Receive(1001));
}

TEST_F(DailyTaskTest, DialogShowsOpenRowsAndTheTipOnceAllAreTaken) {
    StartDaily();
    Tasks().AddTask(TaskType::Merge, Info(TaskType::Merge).Target);
    Tasks().AddTask(TaskType::BuyPlane, 1);
    ASSERT_TRUE(Tasks().Receive(1001));  // taken before opening: its row is hidden
    Home()->seams().Dialogs().ShowTasks();
    Frames(1);
    auto* dialog = Find<game::DailyTaskDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Events("打开窗口").back().at("类型"), "任务成就");
    ASSERT_EQ(dialog->tasks.size(), 3u);
    EXPECT_FALSE(dialog->tasks[0]->node()->activeSelf());
    game::TaskItem* buy = dialog->tasks[1].Get();
    game::TaskItem* ruby = dialog->tasks[2].Get();
    EXPECT_EQ(dialog->OpenRows(), 2);
    EXPECT_FALSE(dialog->tip->activeSelf());
    auto info = Info(TaskType::BuyPlane);
    EXPECT_EQ(buy->progress->text, "(1/" + std::to_string(info.Target) + ")");
    EXPECT_NEAR(buy->progressImg->fillAmount, 1.0f / static_cast<float>(info.Target), 1e-6f);
    EXPECT_EQ(buy->rewardImg->sprite, buy->rubySprite);
    EXPECT_EQ(buy->buttonImg->sprite, buy->grayBtn);  // not complete: grey
    EXPECT_TRUE(buy->receiveHui->node()->activeSelf());
    // Day of year 1 (2026-01-01): plane pictures 1, 4, 7.
    EXPECT_EQ(buy->planeIcon->sprite, game::PlaneSprite::Ins->GetSpriteByIndex(4, game::PlaneType::Side));
    // Completing both and taking them from the rows shows the tip.
    int32_t before = CurrencyController::GetRuby();
    buy->ReceiveClick();  // not complete yet: nothing
    EXPECT_EQ(CurrencyController::GetRuby(), before);
    Tasks().AddTask(TaskType::BuyPlane, info.Target);
    Tasks().AddTask(TaskType::GetRuby, Info(TaskType::GetRuby).Target);
    dialog->Refresh();
    buy->button->Click();
    ruby->button->Click();
    ruby->button->Click();
    EXPECT_EQ(CurrencyController::GetRuby(),
              before + info.RewardAmount + Info(TaskType::GetRuby).RewardAmount);
    Advance(0.3f);
    EXPECT_FALSE(buy->node()->activeSelf());
    EXPECT_TRUE(dialog->tip->activeSelf());
    EXPECT_EQ(dialog->OpenRows(), 0);
}

TEST_F(DailyTaskTest, RowPicturesFollowTheDayOfYear) {
    EXPECT_EQ(game::TaskItem::PlaneIndexForDay(59), 29);
    EXPECT_EQ(game::TaskItem::PlaneIndexForDay(62), 2);
    EXPECT_EQ(game::TaskItem::PlaneIndexForDay(65), 5);
    At(59, 12);  // 2026-02-28 is day 59
    EXPECT_EQ(game::DailyTaskDialog::DayOfYear(), 59);
    zone = -5 * 3600;
    Clock(NOW + 58 * 86400 + 2 * 3600, zone);  // 02:00 UTC on day 59 is still day 58 at UTC-5
    EXPECT_EQ(game::DailyTaskDialog::DayOfYear(), 58);
}

}  // namespace
