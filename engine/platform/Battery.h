#pragma once
#include <optional>

namespace engine {

// The device's battery level, 0 (empty) to 1 (full): a level set here (tests, the driver), else
// what the platform reports, else 1 (no battery, or mains power with no figure).
class Battery {
public:
    static float Level();
    // Overrides the platform's figure; none goes back to it.
    static void SetLevel(std::optional<float> level);
};

}  // namespace engine
