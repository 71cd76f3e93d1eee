#include "game/rewards/QuitGameDialog.h"

#include "client/Client.h"
#include "client/native/NativeModule.h"
#include "engine/Engine.h"
#include "framework/ui/BackKey.h"
#include "framework/ui/DialogController.h"
#include "game/hangar/HomeController.h"

namespace game {

void QuitGameDialog::Quit() {
    client::Client* c = client::Client::Ins();
    if (c && c->Native && client::NativeModule::Host())
        c->Native->Quit();
    else
        engine::Engine::Get().Quit();
}

void QuitGameDialog::Awake() {
    framework::YesNoDialog::Awake();
    onYesClick = [] { Quit(); };
    onNoClick = [this] { Close(); };
}

namespace {

bool AnyDialog() {
    framework::DialogController* ctl = framework::DialogController::Ins;
    return HomeController::IsDialogShowed() || (ctl && ctl->IsDialogShowing());
}

}  // namespace

void QuitPrompt::Update() {
    if (!framework::BackKey::WasPressed() || _dialogLastFrame || AnyDialog()) return;
    if (framework::DialogController* ctl = framework::DialogController::Ins)
        ctl->ShowDialog(framework::DialogType::QuitGame, framework::DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
}

void QuitPrompt::LateUpdate() {
    _dialogLastFrame = AnyDialog();
}

}  // namespace game
