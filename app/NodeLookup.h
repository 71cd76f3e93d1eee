#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Vector2.h"

namespace engine {
class Node;
}

namespace app {

// Finding live nodes by path and where they are on screen, for the automation driver.
class NodeLookup {
public:
    // The node at a "/"-separated path. The first name is looked up as a scene root first (active
    // scene, then the kept-across-loads scene), else as the first node of that name in breadth-first
    // order over both scenes; the rest of the path then goes down by child names, where "name[k]"
    // is the k-th (from 0) of the children of that name. Null when missing.
    static engine::Node* Find(std::string_view path);
    // The node's full path from its scene root ("ModMenu/Group/BaseUI/Canvas").
    static std::string PathOf(const engine::Node* node);
    // The screen point a finger would tap: the centre of a UI rectangle (laid out first), else the
    // world position through the main camera. None when neither applies.
    static std::optional<engine::Vector2> ScreenPoint(engine::Node* node);
    // The screen point of a world point through the main camera; none without a camera.
    static std::optional<engine::Vector2> WorldToScreen(engine::Vector2 world);
};

}  // namespace app
