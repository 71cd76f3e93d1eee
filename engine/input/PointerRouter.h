#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/input/PointerEvent.h"

namespace engine {

class Collider2D;

// Routes the backend's pointer press/move/release (screen pixels) once per frame, before Update.
// Interceptors (the UI) look first, in registration order; otherwise the main camera turns the point
// into world space and the topmost enabled collider under it (smallest world z, then last in tree
// order) gets OnPointerDown; OnPointerDrag (each move) and OnPointerUp follow that collider
// wherever the pointer goes. One pointer (mouse, or the first finger).
class PointerRouter {
public:
    PointerRouter();
    ~PointerRouter();

    // Backend input, queued until the next frame's input phase.
    void PointerDown(Vector2 screen);
    void PointerMove(Vector2 screen);
    void PointerUp(Vector2 screen);

    // Interceptors are not owned; remove one before it dies.
    void AddInterceptor(IPointerInterceptor* interceptor);
    void RemoveInterceptor(IPointerInterceptor* interceptor);

    // Last known pointer position and whether it is held.
    Vector2 position() const { return _position; }
    bool isPressed() const { return _pressed; }
    // Presses and releases delivered so far (a press and its release in one frame count both), so
    // code that polls once a frame sees every transition.
    int pressCount() const { return _pressCount; }
    int releaseCount() const { return _releaseCount; }
    // The collider that holds the current world gesture, or nullptr.
    Collider2D* pressedCollider() const { return _target.Get(); }
    // The topmost enabled collider under a screen point (nullptr without a camera or a hit).
    Collider2D* HitTest(Vector2 screen) const;

    // Delivers the queued events (the engine calls it each frame).
    void Dispatch();
    // Drops the queue and any held gesture without callbacks.
    void Reset();

private:
    enum class Kind { Down, Move, Up };
    struct Queued {
        Kind kind;
        Vector2 screen;
    };
    enum class Owner { None, Interceptor, World };
    void Handle(const Queued& q);
    void SendToTarget(Kind kind, Vector2 screen);

    std::vector<Queued> _queue;
    std::vector<IPointerInterceptor*> _interceptors;
    IPointerInterceptor* _claimedBy = nullptr;
    Owner _owner = Owner::None;
    Ref<Collider2D> _target;
    Vector2 _position;
    Vector2 _last;
    bool _pressed = false;
    int _pressCount = 0;
    int _releaseCount = 0;
};

}  // namespace engine
