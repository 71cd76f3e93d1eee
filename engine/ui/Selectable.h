#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IUIPointerHandler.h"

namespace engine {

// Base of the pointer controls (Button, Toggle, InputField): the interactable switch and the
// colour-tint transition of a target graphic (the node's own graphic unless set).
class Selectable : public Component, public IUIPointerHandler {
public:
    enum class Transition { None, ColorTint };
    Transition transition = Transition::ColorTint;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The graphic tinted by the transition; when empty the first Graphic on the node.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool v);
    // Interactable, active and enabled, and no canvas group above forbids it.
    bool IsInteractable() const;
    // True between a press on this control and its release (or cancel).
    bool isPressed() const { return _pressed; }

    bool AcceptsPointer() const override { return IsInteractable(); }
    void OnUIPointerDown(const UIPointerEvent&) override;
    void OnUIPointerUp(const UIPointerEvent&) override;
    void OnUIPointerCancel(const UIPointerEvent&) override;

    // The tint the transition gives now (normal, pressed or disabled).
    Color CurrentTint() const;
    // Writes CurrentTint() into the target graphic.
    void ApplyTint();

protected:
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;

private:
    Graphic* Target() const;
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace engine
