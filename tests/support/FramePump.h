#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "engine/Engine.h"

namespace testsupport {

// Steps frames of 1/60 s, a wall millisecond apart, until pred holds or wall time passed; returns
// pred's last value. For work that finishes on other threads (loopback peers, transfers).
inline bool StepUntil(engine::Engine& eng, const std::function<bool()>& pred,
                      std::chrono::milliseconds wall = std::chrono::seconds(2)) {
    const auto end = std::chrono::steady_clock::now() + wall;
    while (!pred() && std::chrono::steady_clock::now() < end) {
        eng.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}

// Steps frames for that much wall time.
inline void StepFor(engine::Engine& eng, std::chrono::milliseconds wall) {
    StepUntil(
        eng, [] { return false; }, wall);
}

}  // namespace testsupport
