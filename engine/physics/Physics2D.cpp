#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/core/ComponentAccess.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"

namespace engine {
namespace {

enum class Event { Enter, Stay, Exit };

void Deliver(Collider2D* self, Collider2D* other, bool trigger, Event ev) {
    Node* node = self->node();
    size_t n = node->componentCount();
    for (size_t i = 0; i < n && i < node->componentCount(); ++i) {
        Component* c = node->GetComponentAt(i);
        if (!c->isActiveAndEnabled()) continue;
        if (trigger) {
            if (ev == Event::Enter) ComponentAccess::TriggerEnter(c, other);
            if (ev == Event::Exit) ComponentAccess::TriggerExit(c, other);
        } else {
            if (ev == Event::Enter) ComponentAccess::CollisionEnter(c, other);
            if (ev == Event::Stay) ComponentAccess::CollisionStay(c, other);
            if (ev == Event::Exit) ComponentAccess::CollisionExit(c, other);
        }
    }
}

}  // namespace

Physics2D::Physics2D() = default;

Physics2D::~Physics2D() {
    for (Collider2D* c : _colliders)
        if (c) c->_physicsSlot = -1;
}

void Physics2D::Add(Collider2D* c) {
    if (c->_physicsSlot >= 0) return;
    c->_physicsSlot = static_cast<int>(_colliders.size());
    _colliders.push_back(c);
}

void Physics2D::Remove(Collider2D* c) {
    if (c->_physicsSlot < 0) return;
    _colliders[c->_physicsSlot] = nullptr;
    c->_physicsSlot = -1;
    _holes = true;
}

size_t Physics2D::colliderCount() const {
    return static_cast<size_t>(
        std::count_if(_colliders.begin(), _colliders.end(), [](auto* c) { return c; }));
}

std::vector<Collider2D*> Physics2D::OverlapPoint(Vector2 world) const {
    std::vector<Collider2D*> out;
    for (Collider2D* c : _colliders)
        if (c && c->OverlapPoint(world)) out.push_back(c);
    return out;
}

void Physics2D::Step() {
    if (_holes) {
        std::erase(_colliders, nullptr);
        for (size_t i = 0; i < _colliders.size(); ++i) _colliders[i]->_physicsSlot = static_cast<int>(i);
        _holes = false;
    }
    size_t n = _colliders.size();
    std::vector<ColliderShape> shapes(n);
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) {
        shapes[i] = _colliders[i]->WorldShape();
        order[i] = i;
    }
    std::sort(order.begin(), order.end(),
              [&](size_t x, size_t y) { return shapes[x].min.x < shapes[y].min.x; });

    // Sweep along x: only boxes whose x ranges meet are tested.
    std::vector<Contact> found;
    std::vector<size_t> open;
    for (size_t oi = 0; oi < n; ++oi) {
        size_t i = order[oi];
        const ColliderShape& si = shapes[i];
        std::erase_if(open, [&](size_t j) { return shapes[j].max.x < si.min.x; });
        for (size_t j : open) {
            const ColliderShape& sj = shapes[j];
            if (sj.max.y < si.min.y || si.max.y < sj.min.y) continue;
            Collider2D* ci = _colliders[i];
            Collider2D* cj = _colliders[j];
            if (ci->node() == cj->node()) continue;
            if (!Collider2D::Overlaps(si, sj)) continue;
            if (ci->InstanceId() > cj->InstanceId()) std::swap(ci, cj);
            found.push_back({ci->InstanceId(), cj->InstanceId(), ci, cj, ci->isTrigger || cj->isTrigger});
        }
        open.push_back(i);
    }
    std::sort(found.begin(), found.end());

    struct Pending {
        Event ev;
        Ref<Collider2D> a, b;
        bool trigger;
    };
    std::vector<Pending> exits, enters, stays;
    size_t oldI = 0, newI = 0;
    while (oldI < _contacts.size() || newI < found.size()) {
        if (newI == found.size() || (oldI < _contacts.size() && _contacts[oldI] < found[newI])) {
            const Contact& c = _contacts[oldI++];
            exits.push_back({Event::Exit, c.ca, c.cb, c.trigger});
        } else if (oldI == _contacts.size() || found[newI] < _contacts[oldI]) {
            const Contact& c = found[newI++];
            enters.push_back({Event::Enter, c.ca, c.cb, c.trigger});
        } else {
            const Contact& was = _contacts[oldI++];
            const Contact& now = found[newI++];
            if (was.trigger != now.trigger) {
                // A collider switched between trigger and solid: end one contact kind, begin the other.
                exits.push_back({Event::Exit, was.ca, was.cb, was.trigger});
                enters.push_back({Event::Enter, now.ca, now.cb, now.trigger});
            } else if (!now.trigger) {
                stays.push_back({Event::Stay, now.ca, now.cb, false});
            }
        }
    }
    _contacts = std::move(found);

    for (auto* list : {&exits, &enters, &stays})
        for (Pending& p : *list) {
            if (Collider2D* a = p.a.Get(); a && p.b.Get()) Deliver(a, p.b.Get(), p.trigger, p.ev);
            if (Collider2D* b = p.b.Get(); b && p.a.Get()) Deliver(b, p.a.Get(), p.trigger, p.ev);
        }
}

}  // namespace engine
