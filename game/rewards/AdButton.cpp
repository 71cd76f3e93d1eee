#include "game/rewards/AdButton.h"

#include "client/analytics/StatEvent.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "game/hangar/CPlayerPrefs.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/TimeUtil.h"
#include "game/hangar/Utils.h"
#include "game/rewards/RewardConfig.h"

namespace game {

void AdButton::DeclareFields(engine::FieldBinder& b) {
    b.Bind("free", free);
    b.Bind("time", time);
}

void AdButton::Awake() {
    if (auto* button = GetComponent<engine::Button>()) engine::BindClick(button, this, &AdButton::AdBtnClick);
}

void AdButton::Start() {
    // An unreadable stored time reads as never watched (CPlayerPrefs logs it).
    _watchTime = CPlayerPrefs::GetLong(WatchAdTime, 0);
    SetFree(CanWatchAd());
}

bool AdButton::CanWatchAd() const {
    return TimeUtil::Timestamp() >= _watchTime + M20;
}

int64_t AdButton::SurplusTime() const {
    return _watchTime + M20 - TimeUtil::Timestamp();
}

void AdButton::SetFree(bool available) {
    if (free) free->SetActive(available);
    if (time) time->node()->SetActive(!available);
    StopRoutine(_countdown);
    if (!available && node()->activeInHierarchy()) _countdown = StartRoutine(Countdown());
}

engine::Routine AdButton::Countdown() {
    for (;;) {
        int64_t left = SurplusTime();
        if (time) time->text = TimeUtil::FormatTime(left > 0 ? left : 0, "mm:ss");
        if (left < 1) {
            SetFree(true);
            co_return;
        }
        co_await engine::WaitForSeconds(1.0f);
    }
}

void AdButton::AdBtnClick() {
    if (!CanWatchAd()) return;
    HangarSeams::Of(*this).Analytics().Event(client::StatEvent::WatchVideo.id(), {{"位置", "商店"}});
    engine::Ref<AdButton> self(this);
    Utils::ShowVideoAt(PLACEMENT, [self] {
        if (!self) return;
        self->VideoReward();
        self->AdFinish();
    });
}

void AdButton::VideoReward() {
    int32_t n = RewardConfig::RewardedVideoAmount();
    HangarSeams::Of(*this).Presentation().ShowToast(framework::LocalizedUtil::t("GotDiamondsByFree", n));
    CurrencyController::ChangeRuby(n);
}

void AdButton::AdFinish() {
    _watchTime = TimeUtil::Timestamp();
    CPlayerPrefs::SetLong(WatchAdTime, _watchTime);
    SetFree(false);
}

}  // namespace game
