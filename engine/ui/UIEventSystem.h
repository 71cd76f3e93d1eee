#pragma once
#include "engine/core/Vector2.h"

namespace engine {

class Node;
class Graphic;
class Engine;

// Routes pointer presses, drags and releases (frame pixels) to the UI. The topmost raycast-target
// graphic under the point takes the pointer: the nearest pointer handler at or above it that
// accepts the pointer gets press and release, a click when released over it, and the nearest
// drag handler above takes the drag once the pointer moved past dragThreshold (cancelling a
// child's press). Each call returns true when the UI took the event, so the world does not see it.
// The held presses belong to the current engine (EngineServices); main thread only.
class UIEventSystem {
public:
    // Pixels the pointer must move from the press before a drag begins.
    static inline float dragThreshold = 10.0f;

    static bool PointerDown(Vector2 screen, int pointerId = 0);
    static bool PointerMove(Vector2 screen, int pointerId = 0);
    static bool PointerUp(Vector2 screen, int pointerId = 0);

    // The topmost raycast-target graphic at a frame point across the root canvases (laid out
    // first); null when none.
    static Graphic* Raycast(Vector2 screen);
    // True while a press that the UI took is held.
    static bool IsPointerCaptured(int pointerId = 0);
    // Makes the engine's pointer router offer every pointer event to the UI first (idempotent;
    // enabling a canvas does it). Null does nothing.
    static void AttachTo(Engine* engine);
    // Drops every held press (no callbacks).
    static void Reset();
};

}  // namespace engine
