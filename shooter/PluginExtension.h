#pragma once
#include "engine/core/Vector3.h"

namespace engine {
class Node;
}

namespace shooter {

struct PluginExtension {
    // Turns the object to (0, 0, atan2(dy, dx) degrees + angle - 90), (dx, dy) = target minus its
    // position: with angle 0 its up axis points at the target.
    static void LookAt2D(engine::Node& self, engine::Vector3 target, float angle);
    static void LookAt2D(engine::Node& self, const engine::Node& target, float angle);
};

}  // namespace shooter
