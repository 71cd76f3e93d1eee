#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnUIPointerClick(const UIPointerEvent&) {
    Click();
}

}  // namespace engine
