#include "game/rewards/FlyerDialog.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Vector3.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/Utils.h"
#include "game/rewards/DialogStack.h"
#include "game/rewards/FiveRate.h"
#include "game/rewards/FlyItem.h"
#include "game/rewards/GiftBoxController.h"

namespace game {

void FlyerDialog::Show() {
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu) {
        engine::Log::Error("[FlyerDialog] no menu module to show the dialog on");
        return;
    }
    menu->Overlay(std::vector<std::string>{BACKDROP, RESOURCE});
}

void FlyerDialog::DeclareFields(engine::FieldBinder& b) {
    b.Bind("moreEarn", moreEarn);
    b.Bind("ruby", ruby);
    b.Bind("rubyText", rubyText);
    b.Bind("adBtn", adBtn);
    b.Bind("closeBtn", closeBtn);
}

void FlyerDialog::Awake() {
    engine::BindClick(adBtn, this, &FlyerDialog::AdClick);
    engine::BindClick(closeBtn, this, [](FlyerDialog& o) { o.CloseDialog(false); });
}

void FlyerDialog::OnUIShow(const framework::UIArgs&) {
    GiftBoxController* boxes = GiftBoxController::Ins;
    if (boxes) {
        boxes->pause = true;
        boxes->PauseFlyer();
    }
    _isFiveEarn = Utils::GetRandom(boxes ? boxes->FiveEarnP : GiftBoxController::DEFAULT_FIVE_EARN_P);
    if (moreEarn) moreEarn->SetActive(_isFiveEarn);
    if (ruby) ruby->SetActive(!_isFiveEarn);
    if (!_isFiveEarn && rubyText) rubyText->text = "x" + std::to_string(RubyCount);
}

void FlyerDialog::AdClick() {
    HangarSeams::Of(*this).Analytics().Event("飞行物奖励", {{"视频领取", _isFiveEarn ? "5倍收益" : "钻石"}});
    engine::Ref<FlyerDialog> self(this);
    Utils::ShowVideo([self] {
        if (self) self->GetReward();
    });
}

void FlyerDialog::GetReward() {
    bool five = _isFiveEarn;
    CloseDialog(true);
    if (five) {
        FiveRate::Show([] {
            if (HomeController::Ins) HomeController::Ins->StartFiveRate();
        });
        return;
    }
    CurrencyController::ChangeRuby(RubyCount);
    HangarSeams::Current().Presentation().ShowToast(
        framework::LocalizedUtil::t("GotDiamondsByFree", RubyCount));
    if (FlyItem::Ins) FlyItem::Ins->FlyDiamond(engine::Vector3{0, 0, 0});
}

void FlyerDialog::CloseDialog(bool isGet) {
    Finish(isGet);
    DialogStack::CloseHolding(node());
}

// The back key closes the dialog without a reward.
void FlyerDialog::OnUIClose() {
    Finish(false);
}

void FlyerDialog::Finish(bool isGet) {
    if (_finished) return;
    _finished = true;
    if (GiftBoxController* boxes = GiftBoxController::Ins) {
        boxes->pause = false;
        boxes->CloseFlyer();
    }
    HangarSeams::Current().Analytics().Event("飞行物奖励", {{"出现次数", isGet ? "领取" : "未领取"}});
}

}  // namespace game
