#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class FieldBinder;
class Node;
}  // namespace engine

namespace game {

// Registers the runway track as a named closed path in world space: the centre line of the road
// sprite (two straights of 2 x halfStraight joined by half circles of `radius`, in the node's own
// units), transformed by the node. It starts in the middle of the upper straight heading towards
// -x (counter-clockwise) and puts `startPoint` on its first point.
class RoadPath : public engine::Component {
public:
    std::string pathName = "Road";
    float halfStraight = 2.2f;
    float radius = 2.2f;
    int capSegments = 24;
    engine::Ref<engine::Node> startPoint;

    // Builds and registers the path from the node's current transform.
    void Rebuild();

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override { Rebuild(); }
    void OnDestroy() override;
};

}  // namespace game
