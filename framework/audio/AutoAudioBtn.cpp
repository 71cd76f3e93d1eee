#include "framework/audio/AutoAudioBtn.h"

#include "framework/audio/Sound.h"

namespace framework {

namespace {
void Click() {
    if (Sound::Ins) Sound::Ins->PlayButton(Sound::Button::Default);
}
}  // namespace

void AutoAudioBtn::Start() {
    _button = GetComponent<engine::Button>();
    if (_button) {
        _listener = _button->onClick.AddListener([] { Click(); });
        return;
    }
    _toggle = GetComponent<engine::Toggle>();
    if (_toggle) _listener = _toggle->onValueChanged.AddListener([](bool) { Click(); });
}

void AutoAudioBtn::OnDestroy() {
    if (_button) _button->onClick.RemoveListener(_listener);
    if (_toggle) _toggle->onValueChanged.RemoveListener(_listener);
}

}  // namespace framework
