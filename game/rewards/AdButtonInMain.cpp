#include "game/rewards/AdButtonInMain.h"

#include "client/analytics/StatEvent.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/security/PlayerPrefsAES.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/TimeUtil.h"
#include "game/hangar/Utils.h"
#include "game/rewards/FlyItem.h"
#include "game/rewards/RewardConfig.h"

namespace game {

void AdButtonInMain::DeclareFields(engine::FieldBinder& b) {
    b.Bind("adObj", adObj);
    b.Enum("reward", reward, {{"Diamond", AdsRewardType::Diamond}, {"Coin", AdsRewardType::Coin}});
    b.Bind("timeObj", timeObj);
    b.Bind("time", time);
}

void AdButtonInMain::Awake() {
    engine::Button* button = adObj ? adObj->GetComponent<engine::Button>() : nullptr;
    if (!button) button = GetComponent<engine::Button>();
    engine::BindClick(button, this, &AdButtonInMain::AdBtnClick);
}

const char* AdButtonInMain::Key() const {
    switch (reward) {
        case AdsRewardType::Coin:
            return CoinAdTime;
        case AdsRewardType::Diamond:
            return RubyAdTime;
    }
    return nullptr;
}

void AdButtonInMain::Start() {
    const char* key = Key();
    if (!key) return;
    // An unreadable stored time reads as 0 (offered), with one error line.
    int64_t next = RewardConfig::ReadAesTime(key);
    (reward == AdsRewardType::Coin ? _coinWatchTime : _rubyWatchTime) = next;
    SetState(TimeUtil::Timestamp() >= next);
}

int64_t AdButtonInMain::NextTime() const {
    return reward == AdsRewardType::Coin ? _coinWatchTime : _rubyWatchTime;
}

bool AdButtonInMain::IsOffered() const {
    return adObj && adObj->activeSelf();
}

int64_t AdButtonInMain::WaitLeft() const {
    return IsOffered() || !_hidden.IsRunning() ? 0 : _waitLeft;
}

void AdButtonInMain::SetState(bool show) {
    if (adObj) adObj->SetActive(show);
    if (timeObj) timeObj->SetActive(!show);
    StopRoutine(_hidden);
    if (!show && node()->activeInHierarchy()) _hidden = StartRoutine(Hidden());
}

engine::Routine AdButtonInMain::Hidden() {
    // Always the full wait from the moment of hiding, whatever the stored time says; the label
    // counts it down from the game's own seconds, so a clock moved back shows no negative time.
    for (_waitLeft = M5; _waitLeft > 0; --_waitLeft) {
        if (time) time->text = TimeUtil::FormatTime(_waitLeft, "mm:ss");
        co_await engine::WaitForSeconds(1.0f);
    }
    if (adObj) adObj->SetActive(true);
    if (timeObj) timeObj->SetActive(false);
}

void AdButtonInMain::AdBtnClick() {
    HangarSeams& seams = HangarSeams::Of(*this);
    seams.Analytics().Event(client::StatEvent::HomeReward.id(),
                            {{"类型", reward == AdsRewardType::Coin ? "金币" : "钻石"}});
    if (!Key()) return;
    engine::Ref<AdButtonInMain> self(this);
    AdsRewardType type = reward;
    Utils::ShowVideo([self, type] {
        if (type == AdsRewardType::Diamond) {
            int32_t n = RewardConfig::RewardedVideoAmount();
            HangarSeams& s = self ? HangarSeams::Of(*self) : HangarSeams::Current();
            s.Presentation().ShowToast(framework::LocalizedUtil::t("GotDiamondsByFree", n));
            CurrencyController::ChangeRuby(n);
            if (self) self->AdFinish(true);
            if (FlyItem::Ins) FlyItem::Ins->FlyDiamond(engine::Vector3{0, 0, 0});
            s.Daily().AddTask(TaskType::GetRuby, 1);
        } else if (self) {
            // A coin button pays nothing; it only starts its cooldown.
            self->AdFinish(false);
        }
    });
}

void AdButtonInMain::AdFinish(bool ruby) {
    int64_t next = TimeUtil::Timestamp() + M5;
    framework::PlayerPrefsAES::SetLong(ruby ? RubyAdTime : CoinAdTime, next);
    (ruby ? _rubyWatchTime : _coinWatchTime) = next;
    SetState(false);
}

}  // namespace game
