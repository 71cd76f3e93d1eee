#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "framework/resources/GameConfigLoader.h"
#include "game/hangar/HangarSeams.h"

namespace game {

// How a task pays: coins, or diamonds (any non-zero value pays diamonds).
enum class RewardType { Coin = 0, Ruby = 1 };

// One daily task: its row of the "TaskInfos" table and the day's state.
struct TaskInfo {
    static constexpr const char* TABLE = "TaskInfos";

    int32_t Type = 0;
    int32_t Target = 0;
    int32_t RewardType = 0;
    int64_t RewardAmount = 0;
    int32_t Progress = 0;
    bool IsReceive = false;

    bool IsComplete() const { return Progress >= Target; }
    // Progress / Target; 0 for a target of 0 or less.
    float ProgressRatio() const {
        return Target > 0 ? static_cast<float>(Progress) / static_cast<float>(Target) : 0.0f;
    }
    bool PaysRuby() const { return RewardType != 0; }

    static void DescribeFields(framework::ConfigFields<TaskInfo>& f) {
        f.Field("Type", &TaskInfo::Type);
        f.Field("Target", &TaskInfo::Target);
        f.Field("RewardType", &TaskInfo::RewardType);
        f.Field("RewardAmount", &TaskInfo::RewardAmount);
        f.Field("Progress", &TaskInfo::Progress);
        f.Field("IsReceive", &TaskInfo::IsReceive);
    }

    // The task table at path, keyed by type; the first row of a type wins. A table that cannot be
    // read gives an empty map (its error line is written).
    static std::map<int32_t, TaskInfo> LoadTable(const std::string& path = TABLE);
    // "Merge", "BuyPlane", "GetRuby", or the number's text for another type.
    static std::string TypeName(int32_t type);
};

}  // namespace game
