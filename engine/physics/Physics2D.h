#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/physics/Collider2D.h"

namespace engine {

// The 2D collision world of one engine: the enabled colliders, and the contacts found once per
// physics step. Enter is reported once when two colliders start to overlap, exit once when they
// stop (or one is disabled, deactivated or destroyed); solid pairs also get stay on every step.
class Physics2D {
public:
    Physics2D();
    ~Physics2D();

    // Detects contacts and delivers the callbacks (the engine calls it after FixedUpdate). A call
    // from inside a contact callback logs an error and does nothing.
    void Step();
    // Enabled colliders that contain the world point, in registration order.
    std::vector<Collider2D*> OverlapPoint(Vector2 world) const;
    // Pairs touching after the last step.
    size_t contactCount() const { return _contacts.size(); }
    size_t colliderCount() const;

    // Collider-internal registration.
    void Add(Collider2D* c);
    void Remove(Collider2D* c);

private:
    struct Contact {
        uint64_t a, b;  // instance ids, a < b
        Ref<Collider2D> ca, cb;
        bool trigger;
    };
    // A pair found in this step (both colliders registered, so alive while the step runs).
    struct Found {
        uint64_t a, b;
        Collider2D *ca, *cb;
        bool trigger;
        bool operator<(const Found& o) const { return a < o.a || (a == o.a && b < o.b); }
    };
    // A callback to deliver: a contact of the previous list (exits) or of the new one.
    struct Pending {
        const Contact* contact;
        bool trigger;
    };
    void FindPairs();

    std::vector<Collider2D*> _colliders;  // null slots are compacted each step
    std::vector<Contact> _contacts;       // sorted by (a, b)
    bool _holes = false;
    bool _stepping = false;
    // Per-step scratch, kept to reuse its storage.
    std::vector<ColliderShape> _shapes;
    struct SweepKey {
        float lo;  // lower bound on the sweep axis
        uint32_t index;
    };
    std::vector<SweepKey> _order;
    std::vector<Found> _found;
    std::vector<Contact> _previous;
    std::vector<Pending> _exits, _enters, _stays;
};

}  // namespace engine
