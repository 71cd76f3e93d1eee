#pragma once
#include "framework/ui/YesNoDialog.h"

namespace game {

// The quit yes/no dialog (DialogType::QuitGame): yes ends the application, no closes the dialog.
class QuitGameDialog : public framework::YesNoDialog {
public:
    // Ends the application: the host's quit (the desktop program ends its loop), or the engine's
    // when there is no host.
    static void Quit();

protected:
    void Awake() override;
};

// On the hangar screen: the back key on the bare hangar (no dialog open during the previous frame,
// so the press that closed a dialog does not also ask) opens the quit dialog.
class QuitPrompt : public engine::Component {
protected:
    engine::FrameHook frameHooks() const override {
        return engine::FrameHook::Update | engine::FrameHook::LateUpdate;
    }
    void Update() override;
    void LateUpdate() override;

private:
    bool _dialogLastFrame = true;
};

}  // namespace game
