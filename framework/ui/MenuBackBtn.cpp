/*
 * Turns a button press or the back key into one UIStack::Back call. Both routes end in OnClick,
 * which looks up its stack at the moment of the press, so a menu module created after this button
 * is still found.
 */
#include "framework/ui/MenuBackBtn.h"

#include "engine/core/Log.h"
#include "framework/ui/BackKey.h"
#include "framework/ui/UIMod.h"

namespace framework {

void MenuBackBtn::DeclareFields(engine::FieldBinder& b) {
    b.Value("destroy", destroy);
    b.Value("dontRespondToEscapeKey", dontRespondToEscapeKey);
    b.Bind("stack", stack);
}

void MenuBackBtn::Awake() {
    _button = GetComponent<engine::Button>();
    if (_button) _listener = _button->onClick.AddListener([this] { OnClick(); });
}

void MenuBackBtn::OnDestroy() {
    // The listener captures this, so it has to leave the button before this component goes away.
    if (_button) _button->onClick.RemoveListener(_listener);
}

void MenuBackBtn::Update() {
    if (!dontRespondToEscapeKey && BackKey::WasPressed()) OnClick();
}

void MenuBackBtn::OnClick() {
    UIStack* target = stack ? stack.Get() : UIModBase::Main();
    if (!target) {
        engine::Log::Error("MenuBackBtn: no menu module stack to go back on");
        return;
    }
    target->Back(destroy);
}

}  // namespace framework
