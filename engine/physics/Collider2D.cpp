/*
 * Builds world-space shapes for box and circle colliders and decides whether shapes or points
 * overlap. WorldShape reads the node's matrix at the time of the call: a physics step computes the
 * shapes once and hands them to Overlaps, while OverlapPoint computes a fresh one per query.
 * Enabling a collider registers it with the engine's physics world, and disabling removes it.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/Physics2D.h"

namespace engine {
namespace {

constexpr float EPS = 1e-5f;

// Each extent sums the absolute parts of both half-axes, which reaches the farthest corner:
// half-axes (0, 2) and (-1, 0) give ex = 1 and ey = 2.
void BoundsOfBox(ColliderShape& s) {
    float ex = std::fabs(s.axisX.x) + std::fabs(s.axisY.x);
    float ey = std::fabs(s.axisX.y) + std::fabs(s.axisY.y);
    s.min = {s.center.x - ex, s.center.y - ey};
    s.max = {s.center.x + ex, s.center.y + ey};
}

// Half-width of a box projected on a unit axis.
float Project(const ColliderShape& s, Vector2 axis) {
    return std::fabs(Vector2::Dot(s.axisX, axis)) + std::fabs(Vector2::Dot(s.axisY, axis));
}

// Separating-axis test: one axis with a gap proves the boxes apart. Two unit boxes whose centres
// are 1 apart compare 1 with 0.5 + 0.5 and touch; at 1.1 they do not.
bool BoxBox(const ColliderShape& a, const ColliderShape& b) {
    Vector2 d = b.center - a.center;
    for (Vector2 axis : {a.axisX, a.axisY, b.axisX, b.axisY}) {
        Vector2 n = axis.Normalized();
        if (n.SqrMagnitude() == 0.0f) continue;
        if (std::fabs(Vector2::Dot(d, n)) > Project(a, n) + Project(b, n) + EPS) return false;
    }
    return true;
}

// Closest point of a box to p.
Vector2 ClosestOnBox(const ColliderShape& box, Vector2 p) {
    Vector2 d = p - box.center;
    Vector2 out = box.center;
    for (Vector2 axis : {box.axisX, box.axisY}) {
        float len = axis.Magnitude();
        if (len == 0.0f) continue;
        Vector2 n = axis / len;
        // Clamping to the half-length keeps inner points and pulls outer ones to the edge: with
        // len 2, 1 stays 1 and 5 becomes 2.
        float t = std::clamp(Vector2::Dot(d, n), -len, len);
        out += n * t;
    }
    return out;
}

bool CircleBox(const ColliderShape& c, const ColliderShape& box) {
    Vector2 q = ClosestOnBox(box, c.center);
    return (q - c.center).SqrMagnitude() <= (c.radius + EPS) * (c.radius + EPS);
}

}  // namespace

bool Collider2D::Overlaps(const ColliderShape& a, const ColliderShape& b) {
    using K = ColliderShape::Kind;
    if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b);
    if (a.kind == K::Circle && b.kind == K::Circle) {
        float r = a.radius + b.radius + EPS;
        return (a.center - b.center).SqrMagnitude() <= r * r;
    }
    // At least one shape is a circle here; CircleBox needs it first.
    return a.kind == K::Circle ? CircleBox(a, b) : CircleBox(b, a);
}

bool Collider2D::OverlapPoint(Vector2 world) const {
    ColliderShape s = WorldShape();
    if (s.kind == ColliderShape::Kind::Circle)
        return (world - s.center).SqrMagnitude() <= s.radius * s.radius + EPS;
    return (ClosestOnBox(s, world) - world).SqrMagnitude() <= EPS * EPS;
}

void Collider2D::OnEnable() {
    Engine::Get().physics().Add(this);
}

void Collider2D::OnDisable() {
    if (Engine* e = Engine::Current()) e->physics().Remove(this);
}

ColliderShape BoxCollider2D::WorldShape() const {
    Matrix2D m = node()->localToWorldMatrix();
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    Vector3 c = m.TransformPoint(Vector3(offset));
    s.center = {c.x, c.y};
    s.axisX = m.TransformVector({size.x * 0.5f, 0.0f});
    s.axisY = m.TransformVector({0.0f, size.y * 0.5f});
    BoundsOfBox(s);
    return s;
}

ColliderShape CircleCollider2D::WorldShape() const {
    Matrix2D m = node()->localToWorldMatrix();
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    Vector3 c = m.TransformPoint(Vector3(offset));
    s.center = {c.x, c.y};
    // The lengths of the two transformed axes are the scales: radius 0.5 under scales 2 and 3
    // becomes 1.5.
    float sx = Vector2(m.a, m.b).Magnitude(), sy = Vector2(m.c, m.d).Magnitude();
    s.radius = radius * std::max(sx, sy);
    s.min = {s.center.x - s.radius, s.center.y - s.radius};
    s.max = {s.center.x + s.radius, s.center.y + s.radius};
    return s;
}

}  // namespace engine
