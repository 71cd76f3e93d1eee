#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace framework {

// Plays the default click sound whenever the Button or Toggle on its object is pressed.
class AutoAudioBtn : public engine::Component {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Toggle> _toggle;
    int _listener = 0;
};

}  // namespace framework
