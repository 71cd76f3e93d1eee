#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

// Small float helpers shared by the engine and the game.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    // Clamps v into [lo, hi].
    static float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    // a + (b - a) * t with t clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // a + (b - a) * t without clamping.
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // True when a and b differ by less than a relative epsilon.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    }
};

}  // namespace engine
