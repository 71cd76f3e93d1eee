#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/Dialog.h"

namespace framework {

// A dialog with a title, a message and yes/no buttons that run onYesClick / onNoClick.
class YesNoDialog : public Dialog {
public:
    std::function<void()> onYesClick;
    std::function<void()> onNoClick;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Button> yesButton;
    engine::Ref<engine::Button> noButton;

    // What the buttons run: the callback when set.
    void OnYesClick();
    void OnNoClick();
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
};

}  // namespace framework
