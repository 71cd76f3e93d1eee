#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace framework {

// The template button: when it starts it hooks OnButtonClick to the Button on its object, and
// every press plays the default click sound. Subclasses add their own press behaviour.
class MyButton : public engine::Component {
public:
    // Runs on every press: the click sound (PlayButton(Default) on Sound::Ins).
    virtual void OnButtonClick();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> _button;
    int _listener = 0;
};

}  // namespace framework
