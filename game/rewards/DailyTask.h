#pragma once
#include <cstdint>
#include <map>

#include "game/hangar/HangarSeams.h"
#include "game/rewards/TaskInfo.h"

namespace game {

// The day's tasks: progress counted from the hangar, the reward taken once, and everything
// cleared at the first start after local midnight (a game left running past midnight keeps the
// previous day's tasks). Made with the hangar screen; Ins is the newest live one.
class DailyTask {
public:
    static constexpr const char* FLUSH_TASK_TIME = "FlushTaskTime";
    static constexpr const char* TASK_STATUS = "TaskStatus";
    static constexpr const char* TASK_COMPLETE_NUM = "TaskCompleteNum";

    static DailyTask* Ins;

    // Reads the table and the stored day, then starts a new day when the last reset was not after
    // today's local midnight.
    DailyTask();
    ~DailyTask();
    DailyTask(const DailyTask&) = delete;
    DailyTask& operator=(const DailyTask&) = delete;

    // Counts amount towards the task of type unless it is already complete (or has no row);
    // completing it adds one to TaskCompleteNum.
    void AddTask(TaskType type, int amount);
    // The record of a type; null when the table has no row for it.
    TaskInfo* GetTaskInfo(int32_t type);
    const std::map<int32_t, TaskInfo>& TaskInfos() const { return _taskInfos; }

    // Complete tasks whose reward is not taken. Writing it stores the value and raises the
    // client's TaskComplete event.
    int32_t TaskCompleteNum() const { return _taskCompleteNum; }
    void SetTaskCompleteNum(int32_t n);
    bool ShowRedPoint() const { return _taskCompleteNum > 0; }

    // Pays the reward of a complete, untaken task (coins or diamonds, with its toast and the
    // "每日任务" event) and marks it taken; false, with nothing paid, otherwise.
    bool Receive(int32_t type);

    // Stores every task's progress and taken flag, and TaskCompleteNum.
    void SaveData();

private:
    void LoadData();
    void StartDay();

    std::map<int32_t, TaskInfo> _taskInfos;
    int32_t _taskCompleteNum = 0;
};

}  // namespace game
