#pragma once
#include <string>

#include "engine/animator/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/template/FieldBinder.h"
#include "engine/time/Timer.h"
#include "engine/ui/UIAction.h"

namespace framework {

// The typed dialogs of the scene dialog controller (index into its baseDialogs).
enum class DialogType {
    PromoteQuit = 0,
    PromotePopup = 1,
    QuitGame = 2,
    Pause = 3,
    Settings = 4,
    YesNo = 5,
    Ok = 6,
    Shop = 7,
    InviteFriends = 8,
    RateGame = 9,
};

// A dialog of the scene dialog controller. Show plays the animator's "show" trigger from "Idle";
// Close plays "hide" (then destroys after the hiding state's clip) or destroys at once. The back
// key closes it while enableEscape is set.
class Dialog : public engine::Component {
public:
    // The animator; looked up on the same object when not set.
    engine::Ref<engine::Animator> anim;
    // The animator state played on close; its clip length delays the destruction. "" for none.
    std::string hidingAnimation;
    // Fired with this dialog: on show, on close, and when it is finally destroyed.
    engine::UIAction<Dialog*> onDialogOpened;
    engine::UIAction<Dialog*> onDialogClosed;
    engine::UIAction<Dialog*> onDialogCompletelyClosed;
    DialogType dialogType = DialogType::PromoteQuit;
    bool enableEscape = true;
    bool isShowing = false;

    // Activates the dialog; from an idle animator (state "Idle"), or with no animator at all, it
    // becomes showing, plays "show" and fires onDialogOpened.
    virtual void Show();
    // Only while showing: stops showing, plays "hide" and destroys after its clip when the animator
    // is idle and a hiding state is set (else destroys now), then fires onDialogClosed.
    virtual void Close();
    // Deactivates without closing; the animator goes back to "Idle" (when it has that state).
    virtual void Hide();

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void Update() override;
    void OnDestroy() override;

private:
    engine::TimerHandle _destroyTimer;
};

}  // namespace framework
