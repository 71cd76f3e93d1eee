#pragma once

namespace engine {

class Clock;

// Engine-internal: owns and steps every running tween.
class TweenManager {
public:
    explicit TweenManager(Clock& clock) : _clock(clock) {}
    // Steps every tween by this frame's scaled or real delta.
    void Update() {}

private:
    [[maybe_unused]] Clock& _clock;
};

}  // namespace engine
