#include "framework/audio/MyButton.h"

#include "framework/audio/Sound.h"

namespace framework {

void MyButton::Start() {
    _button = GetComponent<engine::Button>();
    if (_button) _listener = _button->onClick.AddListener([this] { OnButtonClick(); });
}

void MyButton::OnDestroy() {
    if (_button) _button->onClick.RemoveListener(_listener);
}

void MyButton::OnButtonClick() {
    if (Sound::Ins) Sound::Ins->PlayButton(Sound::Button::Default);
}

}  // namespace framework
