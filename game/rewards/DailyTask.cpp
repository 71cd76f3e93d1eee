#include "game/rewards/DailyTask.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "client/EventManager.h"
#include "engine/core/Log.h"
#include "framework/json/JToken.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/security/PlayerPrefsAES.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/TimeUtil.h"

namespace game {

DailyTask* DailyTask::Ins = nullptr;

std::map<int32_t, TaskInfo> TaskInfo::LoadTable(const std::string& path) {
    std::map<int32_t, TaskInfo> infos;
    framework::GameConfigLoader::ReadConfig<TaskInfo>(
        path, [&](TaskInfo& row) { infos.try_emplace(row.Type, row); });
    return infos;
}

std::string TaskInfo::TypeName(int32_t type) {
    switch (static_cast<TaskType>(type)) {
        case TaskType::Merge:
            return "Merge";
        case TaskType::BuyPlane:
            return "BuyPlane";
        case TaskType::GetRuby:
            return "GetRuby";
    }
    return std::to_string(type);
}

DailyTask::DailyTask() : _taskInfos(TaskInfo::LoadTable()) {
    Ins = this;
    LoadData();
    StartDay();
}

DailyTask::~DailyTask() {
    if (Ins == this) Ins = nullptr;
}

void DailyTask::StartDay() {
    // Strictly after midnight: a reset stamped at 00:00:00 exactly belongs to the day before. A
    // clock moved back keeps a later stamp, so it never resets.
    if (framework::PlayerPrefsAES::GetLong(FLUSH_TASK_TIME, 0) > TimeUtil::TodayStamp()) return;
    engine::Log::Info("重置任务状态");
    _taskCompleteNum = 0;
    for (auto& [type, info] : _taskInfos) {
        info.Progress = 0;
        info.IsReceive = false;
    }
    framework::PlayerPrefsAES::SetLong(FLUSH_TASK_TIME, TimeUtil::Timestamp());
    SaveData();
}

void DailyTask::LoadData() {
    framework::JObjectPtr status =
        framework::JObject::OptParse(framework::PlayerPrefsAES::GetString(TASK_STATUS, ""));
    for (auto& [type, info] : _taskInfos) {
        framework::JObjectPtr entry = (*status)[std::to_string(type)]->GetObject();
        info.Progress = entry ? (*entry)["Progress"]->OptInt(0) : 0;
        info.IsReceive = entry ? (*entry)["IsReceive"]->OptBool(false) : false;
        if (info.Progress < 0) info.Progress = 0;
    }
    _taskCompleteNum = framework::PlayerPrefsAES::GetInt(TASK_COMPLETE_NUM, 0);
}

void DailyTask::SaveData() {
    auto status = std::make_shared<framework::JObject>();
    for (const auto& [type, info] : _taskInfos) {
        auto entry = std::make_shared<framework::JObject>();
        entry->Add("Progress", info.Progress);
        entry->Add("IsReceive", info.IsReceive);
        status->SetToken(std::to_string(type), entry);
    }
    framework::PlayerPrefsAES::SetString(TASK_STATUS, status->ToString());
    framework::PlayerPrefsAES::SetInt(TASK_COMPLETE_NUM, _taskCompleteNum);
}

void DailyTask::SetTaskCompleteNum(int32_t n) {
    _taskCompleteNum = n;
    framework::PlayerPrefsAES::SetInt(TASK_COMPLETE_NUM, n);
    client::EventManager::TaskComplete().Trigger();
}

TaskInfo* DailyTask::GetTaskInfo(int32_t type) {
    auto it = _taskInfos.find(type);
    return it == _taskInfos.end() ? nullptr : &it->second;
}

void DailyTask::AddTask(TaskType type, int amount) {
    TaskInfo* info = GetTaskInfo(static_cast<int32_t>(type));
    if (!info || info->IsComplete() || amount <= 0) return;
    info->Progress += amount;
    if (info->IsComplete()) SetTaskCompleteNum(_taskCompleteNum + 1);
    // Stored at once, so the red dot's count and the progress behind it never part.
    SaveData();
}

bool DailyTask::Receive(int32_t type) {
    TaskInfo* info = GetTaskInfo(type);
    if (!info || !info->IsComplete() || info->IsReceive) return false;
    info->IsReceive = true;
    HangarSeams& seams = HangarSeams::Current();
    if (info->PaysRuby()) {
        CurrencyController::ChangeRuby(
            static_cast<int32_t>(std::clamp<int64_t>(info->RewardAmount, 0, INT32_MAX)));
        seams.Presentation().ShowToast(framework::LocalizedUtil::t("GotDiamondsByFree", info->RewardAmount));
    } else {
        CurrencyController::AddCoin(engine::decimal(info->RewardAmount));
        seams.Presentation().ShowToast(framework::LocalizedUtil::t("GotCoins", info->RewardAmount));
    }
    SetTaskCompleteNum(_taskCompleteNum - 1);
    SaveData();
    seams.Analytics().Event("每日任务", {{"任务类型", TaskInfo::TypeName(type)}});
    return true;
}

}  // namespace game
