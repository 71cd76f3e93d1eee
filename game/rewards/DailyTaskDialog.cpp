#include "game/rewards/DailyTaskDialog.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/Button.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/HangarSeams.h"
#include "game/rewards/TaskItem.h"

namespace game {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

void DailyTaskDialog::Show() {
    if (Ins) return;
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu) {
        engine::Log::Error("[DailyTaskDialog] no menu module to show the dialog on");
        return;
    }
    menu->Overlay(std::vector<std::string>{BACKDROP, RESOURCE});
}

int DailyTaskDialog::DayOfYear() {
    engine::DateTime local = engine::SystemClock::LocalTime();
    return static_cast<int>(DaysFromCivil(local.year, local.month, local.day) -
                            DaysFromCivil(local.year, 1, 1)) +
           1;
}

void DailyTaskDialog::DeclareFields(engine::FieldBinder& b) {
    b.Bind("tasks", tasks);
    b.Bind("tip", tip);
    b.Bind("closeBtn", closeBtn);
}

void DailyTaskDialog::Awake() {
    if (closeBtn)
        closeBtn->onClick.AddListener([] {
            if (framework::UIModBase* menu = framework::UIModBase::Main()) menu->Back(true);
        });
}

void DailyTaskDialog::OnUIShow(const framework::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    Refresh();
    HangarSeams::Of(*this).Analytics().Event("打开窗口", {{"类型", "任务成就"}});
}

void DailyTaskDialog::Refresh() {
    _taskNum = 0;
    int days = DayOfYear();
    for (auto& row : tasks) {
        if (row && row->SetInfo(days)) ++_taskNum;
        days += 3;
    }
    if (tip) tip->SetActive(_taskNum <= 0);
}

void DailyTaskDialog::RowTaken() {
    --_taskNum;
    if (tip && _taskNum <= 0) tip->SetActive(true);
}

}  // namespace game
