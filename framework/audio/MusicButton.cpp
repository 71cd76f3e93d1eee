#include "framework/audio/MusicButton.h"

#include "framework/audio/Music.h"
#include "framework/audio/Sound.h"

namespace framework {

void MusicButton::DeclareFields(engine::FieldBinder& b) {
    b.Enum("type", type, {{"Music", MusicType::Music}, {"Sound", MusicType::Sound}});
    b.Bind("activeObj", activeObj);
    b.Bind("unActiveObj", unActiveObj);
}

void MusicButton::Start() {
    MyButton::Start();
    _isOn = type == MusicType::Sound ? Sound::IsEnabled() : Music::IsEnabled();
    setStatus(_isOn);
}

void MusicButton::setStatus(bool on) {
    if (activeObj) activeObj->SetActive(on);
    if (unActiveObj) unActiveObj->SetActive(!on);
}

void MusicButton::OnButtonClick() {
    MyButton::OnButtonClick();
    _isOn = !_isOn;
    setStatus(_isOn);
    if (type == MusicType::Sound)
        Sound::SetEnabled(_isOn);
    else
        Music::SetEnabled(_isOn, true);
}

}  // namespace framework
