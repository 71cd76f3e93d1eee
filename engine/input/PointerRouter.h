#pragma once

namespace engine {

// Routes queued pointer press/move/release to UI interceptors first, then to the topmost collider.
class PointerRouter {
public:
    // Delivers the pointer events queued since the last frame.
    void Dispatch() {}
};

}  // namespace engine
