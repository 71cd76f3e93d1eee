#include "game/rewards/GiftBoxDialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/ui/UIArgs.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/GiftBox.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/ParkingManager.h"
#include "game/hangar/ParkingPlace.h"
#include "game/hangar/PlayerLevel.h"
#include "game/hangar/TimeUtil.h"
#include "game/hangar/Utils.h"
#include "game/rewards/DialogStack.h"
#include "game/rewards/GiftBoxController.h"

namespace game {

namespace {

engine::Ref<engine::Button> ButtonOn(const engine::Ref<engine::Node>& n) {
    return engine::Ref<engine::Button>(n ? n->GetComponent<engine::Button>() : nullptr);
}

}  // namespace

void GiftBoxDialog::Show(GiftBox* giftBox) {
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu) {
        engine::Log::Error("[GiftBoxDialog] no menu module to show the dialog on");
        return;
    }
    if (!giftBox) return;
    menu->Overlay(std::vector<std::string>{BACKDROP, RESOURCE}, framework::MakeUIArgs(giftBox));
}

void GiftBoxDialog::DeclareFields(engine::FieldBinder& b) {
    b.Bind("adButton", adButton);
    b.Bind("rubyButton", rubyButton);
    b.Bind("receiveButton", receiveButton);
    b.Bind("box", box);
    b.Bind("speedX2", speedX2);
    b.Bind("title", title);
    b.Bind("rubyText", rubyText);
    b.Bind("closeBtn", closeBtn);
}

void GiftBoxDialog::Awake() {
    adBtn = ButtonOn(adButton);
    rubyBtn = ButtonOn(rubyButton);
    receiveBtn = ButtonOn(receiveButton);
    engine::BindClick(adBtn, this, &GiftBoxDialog::AdClick);
    engine::BindClick(rubyBtn, this, &GiftBoxDialog::RubyClick);
    engine::BindClick(receiveBtn, this, &GiftBoxDialog::ReceiveClick);
    engine::BindClick(closeBtn, this, &GiftBoxDialog::CloseDialog);
}

bool GiftBoxDialog::DeliverShowArgs(const framework::UIArgs& args) {
    return framework::InvokeShowArgs(this, &GiftBoxDialog::OnUIShowArgs, args);
}

void GiftBoxDialog::OnUIShowArgs(GiftBox* giftBox) {
    _giftBox = engine::Ref<GiftBox>(giftBox);
    int level = PlayerLevel::GetPlayerLevel();
    _isSpeedX2 = Utils::GetRandom(level >= 7 ? 10 : 50);
    bool show = _isSpeedX2 ? true : Utils::GetRandom(50);
    bool receive = _isSpeedX2 && level < 7;
    if (adButton) adButton->SetActive(show && !receive);
    if (rubyButton) rubyButton->SetActive(!show);
    if (receiveButton) receiveButton->SetActive(receive);
    if (box) box->SetActive(!_isSpeedX2);
    if (speedX2) speedX2->SetActive(_isSpeedX2);
    if (_isSpeedX2) {
        if (title) title->text = framework::LocalizedUtil::t("SpeedX2");
        return;
    }
    if (GiftBoxController::Ins) GiftBoxController::Ins->pause = true;
    if (title) title->text = framework::LocalizedUtil::t("SeniorBox");
    if (rubyText) rubyText->text = std::to_string(RubyCost);
}

void GiftBoxDialog::AdClick() {
    HangarSeams::Of(*this).Analytics().Event("观看视频", {{"位置", "高级箱子"}});
    engine::Ref<GiftBoxDialog> self(this);
    Utils::ShowVideoAt("ADPlace_4", [self] {
        if (self) self->Complete();
    });
}

void GiftBoxDialog::RubyClick() {
    if (CurrencyController::GetRuby() < RubyCost) {
        HangarSeams::Of(*this).Presentation().ShowToast(framework::LocalizedUtil::t("NoEnoughDiamonds"));
        return;
    }
    CurrencyController::ChangeRuby(-RubyCost);
    Complete();
}

void GiftBoxDialog::ReceiveClick() {
    Complete();
}

void GiftBoxDialog::Complete() {
    if (_isSpeedX2) {
        int64_t left = std::max<int64_t>(0, Utils::X2SurplusTime());
        Utils::SetSpeedX2Time(left + TimeUtil::Timestamp() + SPEED_SECONDS);
        if (HomeController::Ins) HomeController::Ins->SpeedAnimation();
    } else if (HomeController::Ins && ParkingManager::Ins) {
        int index = HomeController::GetBuyIndex(3, 5);
        ParkingPlace* own = _giftBox ? _giftBox->parkPlace.Get() : nullptr;
        // The first three free places while the box still holds its own, then the box's place.
        std::vector<ParkingPlace*> free = ParkingManager::Ins->GetEmptyPlace(3);
        if (_giftBox) engine::Destroy(_giftBox->node());
        for (ParkingPlace* p : free) HomeController::Ins->SpawnAPlane(index, p, true);
        if (own && own->IsEmpty()) HomeController::Ins->SpawnAPlane(index, own, true);
        HomeController::MarkHangarChanged();
    }
    CloseDialog();
}

void GiftBoxDialog::CloseDialog() {
    Finish();
    DialogStack::CloseHolding(node());
}

// The back key closes it the same way.
void GiftBoxDialog::OnUIClose() {
    Finish();
}

void GiftBoxDialog::Finish() {
    if (_finished) return;
    _finished = true;
    if (GiftBoxController::Ins) GiftBoxController::Ins->pause = false;
    if (_giftBox) engine::Destroy(_giftBox->node());
}

}  // namespace game
