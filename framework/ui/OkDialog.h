#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/Dialog.h"

namespace framework {

// A dialog with a title, a message and one button that runs onOkClick.
class OkDialog : public Dialog {
public:
    std::function<void()> onOkClick;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Button> okButton;

    // What the button runs: the callback when set.
    void OnOkClick();
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
};

}  // namespace framework
