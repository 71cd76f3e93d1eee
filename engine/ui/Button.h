#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIAction.h"

namespace engine {

// A clickable control: a press and release over it while interactable runs onClick.
class Button : public Selectable {
public:
    UIAction<> onClick;
    // Runs onClick as a click would (nothing when not interactable). Automation and tests use it.
    void Click();

    void OnUIPointerClick(const UIPointerEvent&) override;
};

}  // namespace engine
