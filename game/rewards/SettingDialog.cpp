#include "game/rewards/SettingDialog.h"

#include <string>
#include <vector>

#include "client/Client.h"
#include "client/ads/AdsModule.h"
#include "engine/core/Log.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/HomeController.h"
#include "game/rewards/ShowRateDialog.h"

namespace game {

void SettingDialog::Show() {
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu) {
        engine::Log::Error("[SettingDialog] no menu module to show the dialog on");
        return;
    }
    menu->Overlay(std::vector<std::string>{BACKDROP, RESOURCE});
}

void SettingDialog::DeclareFields(engine::FieldBinder& b) {
    b.Bind("rateButton", rateButton);
}

void SettingDialog::Awake() {
    if (rateButton) rateButton->onClick.AddListener([] { ShowRateDialog::Show(); });
}

void HangarLanguageSteps::SaveHangar() {
    if (HomeController::Ins) HomeController::Ins->SaveGame();
}

void HangarLanguageSteps::HideHomeTips() {
    if (!HomeController::Ins) return;
    HomeController::Ins->HideTip();
    HomeController::Ins->HideBuyTip();
}

void HangarLanguageSteps::CleanUiPool() {
    if (framework::UIModBase* menu = framework::UIModBase::Main()) menu->Clean(true);
}

void HangarLanguageSteps::HideBanner() {
    client::Client* c = client::Client::Ins();
    if (c && c->Ads) c->Ads->HideBanner();
}

void HangarLanguageSteps::ClearOfflineCheck() {
    HomeController::CheckOffline = false;
}

void HangarLanguageSteps::ShowHome() {
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu) return;
    // Every screen goes, this dialog included (destroyed at the end of the frame); the hangar comes
    // back from the saved record in the new language.
    if (!menu->Pages().empty()) menu->BackTo(nullptr, true);
    menu->Overlay(std::vector<std::string>{HOME_SCREEN});
}

}  // namespace game
