#pragma once

namespace engine {

// Easing curves: f(0) = 0 and f(1) = 1; Back curves overshoot (s = 1.70158).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased value of t in [0, 1] (t outside is clamped).
float EaseValue(Ease ease, float t);

}  // namespace engine
