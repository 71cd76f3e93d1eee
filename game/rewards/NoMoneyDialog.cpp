#include "game/rewards/NoMoneyDialog.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/RunSlotManager.h"
#include "game/hangar/Utils.h"

namespace game {

void NoMoneyDialog::Show() {
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu) {
        engine::Log::Error("[NoMoneyDialog] no menu module to show the dialog on");
        return;
    }
    menu->Overlay(std::vector<std::string>{BACKDROP, RESOURCE});
}

void NoMoneyDialog::DeclareFields(engine::FieldBinder& b) {
    b.Bind("amountText", amountText);
    b.Bind("videoButton", videoButton);
    b.Bind("closeButton", closeButton);
}

void NoMoneyDialog::Awake() {
    engine::BindClick(videoButton, this, &NoMoneyDialog::OnFreeGetClick);
    if (closeButton)
        closeButton->onClick.AddListener([] {
            if (framework::UIModBase* menu = framework::UIModBase::Main()) menu->Back(true);
        });
}

void NoMoneyDialog::OnUIShow(const framework::UIArgs& args) {
    framework::SingleUiBehaviour<NoMoneyDialog>::OnUIShow(args);
    engine::decimal rate = RunSlotManager::Ins ? RunSlotManager::Ins->EarningPerSec() : engine::decimal(0);
    _getCoin = rate * engine::decimal(OFFER_SECONDS);
    Utils::FormatCoin(amountText.Get(), _getCoin, 2);
}

void NoMoneyDialog::OnFreeGetClick() {
    engine::Ref<NoMoneyDialog> self(this);
    Utils::ShowVideo([self] {
        if (!self) return;
        CurrencyController::AddCoin(self->_getCoin);
        // Only while this dialog is the one on top.
        if (Ins == self.Get())
            if (framework::UIModBase* menu = framework::UIModBase::Main()) menu->Back(true);
    });
}

}  // namespace game
