#include "framework/ui/Dialog.h"

#include "framework/ui/BackKey.h"

namespace framework {

namespace {
constexpr const char* IDLE = "Idle";
}

void Dialog::DeclareFields(engine::FieldBinder& b) {
    b.Bind("anim", anim);
    b.Value("hidingAnimation", hidingAnimation);
    b.Enum("dialogType", dialogType,
           {{"PromoteQuit", DialogType::PromoteQuit},
            {"PromotePopup", DialogType::PromotePopup},
            {"QuitGame", DialogType::QuitGame},
            {"Pause", DialogType::Pause},
            {"Settings", DialogType::Settings},
            {"YesNo", DialogType::YesNo},
            {"Ok", DialogType::Ok},
            {"Shop", DialogType::Shop},
            {"InviteFriends", DialogType::InviteFriends},
            {"RateGame", DialogType::RateGame}});
    b.Value("enableEscape", enableEscape);
}

void Dialog::Awake() {
    if (!anim) anim = GetComponent<engine::Animator>();
}

void Dialog::Show() {
    node()->SetActive(true);
    if (anim) {
        if (anim->CurrentStateName() != IDLE) return;
        isShowing = true;
        anim->SetTrigger("show");
    } else {
        // Without an animator there is nothing to wait for; such a dialog must still be closable.
        isShowing = true;
    }
    onDialogOpened.Invoke(this);
}

void Dialog::Close() {
    if (!isShowing) return;
    isShowing = false;
    if (anim && anim->CurrentStateName() == IDLE && !hidingAnimation.empty()) {
        anim->SetTrigger("hide");
        engine::Ref<Dialog> self(this);
        _destroyTimer = engine::Timer::Schedule(this, anim->ClipLength(hidingAnimation), [self] {
            if (self) engine::Destroy(self->node());
        });
    } else {
        engine::Destroy(node());
    }
    onDialogClosed.Invoke(this);
}

void Dialog::Hide() {
    // A hidden dialog rests in "Idle", so showing it again plays "show" and makes it closable even
    // when it was hidden before its show animation ended.
    if (anim && anim->FindState(IDLE)) anim->Play(IDLE);
    node()->SetActive(false);
    isShowing = false;
}

void Dialog::Update() {
    if (enableEscape && BackKey::WasPressed()) Close();
}

void Dialog::OnDestroy() {
    onDialogCompletelyClosed.Invoke(this);
}

}  // namespace framework
