/*
 * Tracks the pressed and interactable flags of a control and, after each change to them, writes
 * the matching colour into its target graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::SetInteractable(bool v) {
    _interactable = v;
    // Dropping the press here keeps the control from showing as pressed when it is switched on
    // again.
    if (!v) _pressed = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(node());
}

void Selectable::OnUIPointerDown(const UIPointerEvent&) {
    _pressed = true;
    ApplyTint();
}

void Selectable::OnUIPointerUp(const UIPointerEvent&) {
    _pressed = false;
    ApplyTint();
}

void Selectable::OnUIPointerCancel(const UIPointerEvent&) {
    _pressed = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    _pressed = false;
    ApplyTint();
}

Color Selectable::CurrentTint() const {
    if (transition != Transition::ColorTint) return Color::white();
    // Disabled is tested before pressed, so a group that blocks input during a press shows the
    // disabled colour the next time the tint is applied.
    if (!_interactable || !CanvasGroup::InteractableAt(node())) return disabledColor;
    return _pressed ? pressedColor : normalColor;
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return node() ? node()->GetComponent<Graphic>() : nullptr;
}

void Selectable::ApplyTint() {
    if (Graphic* g = Target()) g->tint = CurrentTint();
}

}  // namespace engine
