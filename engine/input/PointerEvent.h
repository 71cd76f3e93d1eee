#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider2D;

// A pointer press, drag or release delivered to a world collider's node.
struct PointerEvent {
    Vector2 screenPosition;          // pixels, origin top-left, y down
    Vector3 worldPosition;           // through the main camera, on the camera's plane (z = camera z)
    Vector2 screenDelta;             // since the previous event of this gesture
    Collider2D* collider = nullptr;  // the collider that took the press
};

// Gets the pointer before the world (the UI). Returning true from PointerDown claims the gesture:
// its moves and release then go only to this interceptor.
class IPointerInterceptor {
public:
    virtual ~IPointerInterceptor() = default;
    virtual bool PointerDown(Vector2 screen, int pointerId) = 0;
    virtual void PointerMove(Vector2 screen, int pointerId) = 0;
    virtual void PointerUp(Vector2 screen, int pointerId) = 0;
};

}  // namespace engine
