#pragma once
#include "engine/core/Vector2.h"

namespace engine {

class Node;

// A pointer event on the UI: frame pixels (top-left origin, y down) and the same point in root
// canvas units (centre origin, y up).
struct UIPointerEvent {
    int pointerId = 0;
    Vector2 screen;
    Vector2 canvas;
    // Movement since the previous event of this press, in canvas units.
    Vector2 delta;
    // Where the press started, in canvas units.
    Vector2 pressCanvas;
    // The node whose graphic was hit at the press.
    Node* pressed = nullptr;
};

// Implemented by UI components that react to the pointer (buttons, toggles, scroll lists, input
// fields, game widgets). The event system finds the nearest handler at or above the graphic hit.
class IUIPointerHandler {
public:
    virtual ~IUIPointerHandler() = default;
    // False while the control ignores the pointer (not interactable); the press then goes to the
    // next handler above. Blocking by the graphic happens either way.
    virtual bool AcceptsPointer() const { return true; }
    // True when the handler takes drags (a scroll list); a drag that starts on a child button moves
    // to it and the button's press is cancelled.
    virtual bool WantsDrag() const { return false; }

    virtual void OnUIPointerDown(const UIPointerEvent&) {}
    virtual void OnUIPointerUp(const UIPointerEvent&) {}
    // Press and release on the same handler without a drag taken by another.
    virtual void OnUIPointerClick(const UIPointerEvent&) {}
    // Pointer moves while pressed (only for the handler that has the drag).
    virtual void OnUIBeginDrag(const UIPointerEvent&) {}
    virtual void OnUIDrag(const UIPointerEvent&) {}
    virtual void OnUIEndDrag(const UIPointerEvent&) {}
    // The press was taken over by a drag handler above (no click will follow).
    virtual void OnUIPointerCancel(const UIPointerEvent&) {}
};

}  // namespace engine
