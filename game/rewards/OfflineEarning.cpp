#include "game/rewards/OfflineEarning.h"

#include <algorithm>
#include <optional>

#include "client/analytics/StatEvent.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/time/Timer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/audio/Sound.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/ui/UIArgs.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/RunSlotManager.h"
#include "game/hangar/Utils.h"
#include "game/rewards/DialogStack.h"
#include "game/rewards/RewardConfig.h"

namespace game {

void OfflineEarning::DeclareFields(engine::FieldBinder& b) {
    b.Bind("valueTxt", valueTxt);
    b.Bind("rubyText", rubyText);
    b.Bind("claimBtn", claimBtn);
    b.Bind("adBtn", adBtn);
    b.Bind("rubyBtn", rubyBtn);
}

void OfflineEarning::Show(int32_t time) {
    if (Ins && DialogStack::IsOpen(_group)) return;
    _group = DialogStack::Open("OfflineEarning", {BACKDROP, RESOURCE}, framework::MakeUIArgs(time));
}

void OfflineEarning::Awake() {
    Ins = this;
    engine::BindClick(claimBtn, this, &OfflineEarning::ClaimClick);
    engine::BindClick(adBtn, this, &OfflineEarning::AdClick);
    engine::BindClick(rubyBtn, this, &OfflineEarning::RubyClick);
}

void OfflineEarning::ResetStatics() {
    Ins = nullptr;
    _group.reset();
}

void OfflineEarning::OnDestroy() {
    if (Ins == this) Ins = nullptr;
}

bool OfflineEarning::DeliverShowArgs(const framework::UIArgs& args) {
    return framework::InvokeShowArgs(this, &OfflineEarning::OnUIShowArgs, args);
}

engine::decimal OfflineEarning::BaseAmount(int32_t time) {
    if (time <= 0 || !RunSlotManager::Ins) return engine::decimal(0);
    int32_t t = std::min(time, MAX_SECONDS);
    float factor = RewardConfig::OfflineEarningRate() * static_cast<float>(t) / 100.0f;
    std::optional<engine::decimal> f = engine::decimal::TryFromFloat(factor);
    engine::decimal out;
    if (!f || !engine::decimal::TryMultiply(RunSlotManager::Ins->EarningPerSec(), *f, out))
        return engine::decimal::MaxValue();
    return out;
}

void OfflineEarning::OnUIShowArgs(int32_t time) {
    if (HomeController::Ins) HomeController::Ins->OfflineEarnShow = true;
    _seconds = time;
    _value = _base = BaseAmount(time);
    _doubled = false;
    Utils::FormatCoin(valueTxt.Get(), _value, 2);
    if (rubyText) rubyText->text = std::to_string(RubyCost);
    // The base is kept however the dialog is left.
    CurrencyController::AddCoin(_value);
    HangarSeams::Of(*this).Analytics().Event(client::StatEvent::OfflineDouble.id(), {{"离线次数", "1"}});
}

void OfflineEarning::ClaimClick() {
    if (HomeController::Ins) HomeController::Ins->OfflineEarnShow = false;
    if (framework::Sound::Ins) framework::Sound::Ins->PlayButton();
    DialogStack::CloseHolding(node());
}

void OfflineEarning::AddDouble() {
    // One doubling per opening: a second answer or a diamond tap during the closing wait adds nothing.
    _doubled = true;
    engine::decimal twice;
    if (!engine::decimal::TryMultiply(_value, engine::decimal(2), twice)) twice = engine::decimal::MaxValue();
    _value = twice;
    CurrencyController::AddCoin(_value);
}

void OfflineEarning::AdClick() {
    if (_doubled) return;
    HangarSeams::Of(*this).Analytics().Event(client::StatEvent::OfflineDouble.id(), {{"视频领取", "1"}});
    engine::Ref<OfflineEarning> self(this);
    Utils::ShowVideoAt(PLACEMENT, [self] {
        if (!self || self->_doubled) return;
        self->AddDouble();
        engine::Timer::Schedule(self.Get(), 0.5f, [self] {
            if (!self) return;
            HangarSeams::Of(*self).Presentation().ShowToast(framework::LocalizedUtil::t("ThreeOfflineBonus"));
            self->ClaimClick();
        }).Detach();
    });
}

void OfflineEarning::RubyClick() {
    if (_doubled) return;
    HangarSeams& seams = HangarSeams::Of(*this);
    if (CurrencyController::GetRuby() < RubyCost) {
        seams.Presentation().ShowToast(framework::LocalizedUtil::t("NoEnoughDiamonds"));
        return;
    }
    CurrencyController::ChangeRuby(-RubyCost);
    AddDouble();
    seams.Presentation().ShowToast(framework::LocalizedUtil::t("ThreeOfflineBonus"));
    ClaimClick();
    seams.Analytics().Event(client::StatEvent::OfflineDouble.id(), {{"加倍方式", "钻石3倍"}});
    seams.Analytics().Event(client::StatEvent::Diamond.id(), {{"消耗途径", "离线奖励"}});
}

}  // namespace game
