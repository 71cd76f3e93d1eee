#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "framework/ui/UIStack.h"

namespace framework {

// A back button: a press of the Button on its node, or (unless dontRespondToEscapeKey) the back
// key, goes one step back on the menu module's stack with `destroy`. Every active back button
// reacts to the key on its own.
class MenuBackBtn : public engine::Component {
public:
    bool destroy = false;
    bool dontRespondToEscapeKey = false;
    // The stack to step back on; empty means UIMod<>::Main().
    engine::Ref<UIStack> stack;

    // One step back now; an error line when there is no stack.
    void OnClick();
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
    void OnDestroy() override;
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void Update() override;

private:
    engine::Ref<engine::Button> _button;
    int _listener = 0;
};

}  // namespace framework
