#include "game/rewards/ShowRateDialog.h"

#include "engine/time/Timer.h"
#include "framework/ui/DialogController.h"
#include "game/rewards/RateDialog.h"

namespace game {

void ShowRateDialog::Show() {
    if (RateDialog::IsRated()) return;
    framework::DialogController* ctl = framework::DialogController::Ins;
    if (!ctl) return;
    engine::Ref<framework::DialogController> ref(ctl);
    engine::Timer::Schedule(ctl, DELAY, [ref] {
        if (ref) ref->ShowDialog(framework::DialogType::RateGame, framework::DialogShow::REPLACE_CURRENT);
    }).Detach();
}

}  // namespace game
