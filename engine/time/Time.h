#pragma once
#include "engine/time/Clock.h"

namespace engine {

namespace detail {
// The clock Time reads: the live engine's (set by Engine), otherwise a never-advancing one.
inline Clock idleClock;
inline Clock* timeClock = &idleClock;
}  // namespace detail

// Static view of the current engine's Clock (a default, never-advancing clock when none exists).
struct Time {
    static Clock& clock() { return *detail::timeClock; }
    static float time() { return clock().time(); }
    static float deltaTime() { return clock().deltaTime(); }
    static float unscaledTime() { return clock().unscaledTime(); }
    static float unscaledDeltaTime() { return clock().unscaledDeltaTime(); }
    static float realtimeSinceStartup() { return clock().realtimeSinceStartup(); }
    static float timeScale() { return clock().timeScale(); }
    static void SetTimeScale(float scale) { clock().SetTimeScale(scale); }
    static float fixedDeltaTime() { return clock().fixedDeltaTime(); }
    static int frameCount() { return clock().frameCount(); }
};

}  // namespace engine
