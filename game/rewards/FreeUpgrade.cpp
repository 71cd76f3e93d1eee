#include "game/rewards/FreeUpgrade.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/ui/UIArgs.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/Plane.h"
#include "game/hangar/PlaneLevel.h"
#include "game/hangar/PlaneSprite.h"
#include "game/hangar/Utils.h"
#include "game/rewards/DialogStack.h"

namespace game {

int FreeUpgrade::AddLevels(int index) {
    return Utils::GetUnlockedPlaneLevel() - index - 4;
}

void FreeUpgrade::Show(int index, Plane* plane, bool merge) {
    int addLv = AddLevels(index);
    if (addLv <= 0 || !plane) return;
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu) {
        engine::Log::Error("[FreeUpgrade] no menu module to show the dialog on");
        return;
    }
    menu->Overlay(std::vector<std::string>{BACKDROP, RESOURCE},
                  framework::MakeUIArgs(index, addLv, plane, merge));
}

void FreeUpgrade::DeclareFields(engine::FieldBinder& b) {
    b.Bind("oldPlane", oldPlane);
    b.Bind("newPlane", newPlane);
    b.Bind("adButton", adButton);
    b.Bind("receiveButton", receiveButton);
    b.Bind("rubyText", rubyText);
    b.Bind("titleText", titleText);
    b.Bind("rubyButton", rubyBtn);
    b.Bind("closeBtn", closeBtn);
}

void FreeUpgrade::Awake() {
    if (adButton) adBtn = engine::Ref<engine::Button>(adButton->GetComponent<engine::Button>());
    if (receiveButton)
        receiveBtn = engine::Ref<engine::Button>(receiveButton->GetComponent<engine::Button>());
    engine::BindClick(adBtn, this, &FreeUpgrade::AdButtonClick);
    engine::BindClick(receiveBtn, this, &FreeUpgrade::ReceiveClick);
    engine::BindClick(rubyBtn, this, &FreeUpgrade::RubyClick);
    engine::BindClick(closeBtn, this, [](FreeUpgrade& o) { DialogStack::CloseHolding(o.node()); });
}

bool FreeUpgrade::DeliverShowArgs(const framework::UIArgs& args) {
    return framework::InvokeShowArgs(this, &FreeUpgrade::OnUIShowArgs, args);
}

void FreeUpgrade::OnUIShowArgs(int index, int addLv, Plane* plane, bool merge) {
    _adPlace = merge ? MERGE_PLACE : BUY_PLACE;
    _plane = engine::Ref<Plane>(plane);
    _addLevel = addLv;
    auto show = [](const engine::Ref<engine::Image>& img, int i) {
        if (!img || !PlaneSprite::Ins) return;
        img->sprite = PlaneSprite::Ins->GetSpriteByIndex(i, PlaneType::Side);
        img->SetNativeSize();
    };
    show(oldPlane, index);
    show(newPlane, index + addLv);
    if (titleText) titleText->text = framework::LocalizedUtil::t("NoFreeUpgreadeTitle");
}

void FreeUpgrade::SetAdAndReceive(bool show) {
    if (rubyText && rubyText->node()->parent()) rubyText->node()->parent()->SetActive(false);
    if (adButton) adButton->SetActive(show);
    if (receiveButton) receiveButton->SetActive(!show);
}

void FreeUpgrade::SetRubyAndAd(bool show) {
    if (receiveButton) receiveButton->SetActive(false);
    if (adButton) adButton->SetActive(!show);
    if (show) {
        int level = _plane ? _plane->level : 0;
        _rubyCost = static_cast<int>(static_cast<double>(Utils::GetPriceRuby(level + _addLevel - 1)) * 0.5);
        if (rubyText) rubyText->text = std::to_string(_rubyCost);
    }
    if (rubyText && rubyText->node()->parent()) rubyText->node()->parent()->SetActive(show);
}

void FreeUpgrade::Complete() {
    engine::Ref<Plane> plane = _plane;
    int add = _addLevel;
    DialogStack::CloseHolding(node());
    // The plane may have gone while the offer was open (sold, merged): then there is nothing to raise.
    if (plane) plane->UpgradeLevel(add);
}

void FreeUpgrade::AdButtonClick() {
    HangarSeams::Of(*this).Analytics().Event("观看视频", {{"位置", "免费升级"}});
    engine::Ref<FreeUpgrade> self(this);
    Utils::ShowVideoAt(_adPlace, [self] {
        if (self) self->Complete();
    });
}

void FreeUpgrade::ReceiveClick() {
    Complete();
}

void FreeUpgrade::RubyClick() {
    if (CurrencyController::GetRuby() < _rubyCost) {
        HangarSeams::Of(*this).Presentation().ShowToast(framework::LocalizedUtil::t("NoEnoughDiamonds"));
        return;
    }
    CurrencyController::ChangeRuby(-_rubyCost);
    Complete();
}

}  // namespace game
