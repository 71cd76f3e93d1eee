#include "game/rewards/DailyFeature.h"

#include "engine/template/Templates.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/Utils.h"
#include "game/rewards/DailySignDialog.h"
#include "game/rewards/DailyTaskDialog.h"
#include "game/rewards/LuckySpinDialog.h"
#include "game/rewards/SignItem.h"
#include "game/rewards/TaskItem.h"

namespace game {

void DailyFeature::Ensure() {
    if (_tasks) return;
    _tasks = std::make_unique<DailyTask>();
    _sign = std::make_unique<DailySign>();
    if (HomeController* home = HomeController::Ins) {
        home->WaitShowDialog(
            [] {
                if (DailySign::Ins && DailySign::Ins->CanSign() && Utils::IsGuideDone())
                    DailySignDialog::Show();
            },
            0.5f);
    }
}

DailyTask& DailyFeature::Tasks() {
    Ensure();
    return *_tasks;
}

DailySign& DailyFeature::Sign() {
    Ensure();
    return *_sign;
}

bool DailyFeature::CanSign() {
    return Sign().CanSign();
}

bool DailyFeature::TaskShowsRedPoint() {
    return Tasks().ShowRedPoint();
}

void DailyFeature::AddTask(TaskType type, int count) {
    Tasks().AddTask(type, count);
}

void DailyFeature::SaveTasks() {
    Tasks().SaveData();
}

void RegisterDailyBehaviours() {
    using engine::Templates;
    Templates::RegisterBehaviour<DailyTaskDialog>("DailyTaskDialog");
    Templates::RegisterBehaviour<TaskItem>("TaskItem");
    Templates::RegisterBehaviour<DailySignDialog>("DailySignDialog");
    Templates::RegisterBehaviour<SignItem>("SignItem");
    Templates::RegisterBehaviour<LuckySpinDialog>("LuckySpinDialog");
}

}  // namespace game
