#pragma once
#include <memory>

#include "game/hangar/HangarSeams.h"
#include "game/rewards/DailySign.h"
#include "game/rewards/DailyTask.h"

namespace game {

// The hangar's daily seam: the day's tasks and the sign-in streak, made on the screen's first
// question (its start), so a screen whose seam is replaced before then reads and writes nothing.
// Making them starts the day (task reset after midnight, the sign-in cycle) and, once the screen
// is calm, opens the sign-in dialog when today is not taken and the tutorial is done.
class DailyFeature final : public HangarDaily {
public:
    bool CanSign() override;
    bool TaskShowsRedPoint() override;
    void AddTask(TaskType type, int count) override;
    void SaveTasks() override;

    DailyTask& Tasks();
    DailySign& Sign();

private:
    void Ensure();
    std::unique_ptr<DailyTask> _tasks;
    std::unique_ptr<DailySign> _sign;
};

// Registers the daily dialogs' behaviours with the live engine's templates.
void RegisterDailyBehaviours();

}  // namespace game
