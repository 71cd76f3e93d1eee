#pragma once
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/template/FieldBinder.h"
#include "framework/audio/MyButton.h"

namespace framework {

// Which switch a settings toggle drives.
enum class MusicType { Music = 0, Sound = 1 };

// The settings toggle for music or sounds: shows activeObj when on and unActiveObj when off; a
// press (after the click sound) flips and stores the switch.
class MusicButton : public MyButton {
public:
    MusicType type = MusicType::Music;
    engine::Ref<engine::Node> activeObj;
    engine::Ref<engine::Node> unActiveObj;

    // Shows the pictures for on or off.
    void setStatus(bool on);
    void OnButtonClick() override;
    bool isOn() const { return _isOn; }
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Start() override;

private:
    bool _isOn = true;
};

}  // namespace framework
