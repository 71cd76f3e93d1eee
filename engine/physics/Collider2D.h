#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// World-space shape of a collider for one physics step.
struct ColliderShape {
    enum class Kind { Box, Circle } kind = Kind::Box;
    Vector2 center;
    Vector2 axisX, axisY;  // box half-extent vectors (rotated and scaled)
    float radius = 0.0f;   // circle
    Vector2 min, max;      // bounding box
};

// Base of 2D colliders. While enabled on an active node it takes part in contact detection and
// pointer hit tests. Trigger colliders report enter/exit; two solid colliders report
// enter/stay/exit. The callbacks go to every active and enabled component on the collider's node.
class Collider2D : public Component {
public:
    // Trigger (overlap only) or solid.
    bool isTrigger = false;
    // Shape centre in the node's local space.
    Vector2 offset;

    // The world shape at the node's current transform.
    virtual ColliderShape WorldShape() const = 0;
    // True when the world point lies inside (edges included).
    bool OverlapPoint(Vector2 world) const;
    // True when the two world shapes overlap (touching counts).
    static bool Overlaps(const ColliderShape& a, const ColliderShape& b);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    int _physicsSlot = -1;
};

// An axis-aligned box in local space (rotates and scales with its node).
class BoxCollider2D : public Collider2D {
public:
    // Width and height in local units.
    Vector2 size{1.0f, 1.0f};
    ColliderShape WorldShape() const override;
};

// A circle in local space (radius scaled by the larger axis scale).
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    ColliderShape WorldShape() const override;
};

}  // namespace engine
