#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <limits>

#include "engine/core/ComponentAccess.h"
#include "engine/core/Log.h"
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

void Physics2D::FindPairs() {
    size_t n = _colliders.size();
    _shapes.resize(n);
    // Sweep along the axis on which the shape centres spread most: fewer bounds meet there.
    double sum[2] = {0, 0}, sq[2] = {0, 0};
    for (size_t i = 0; i < n; ++i) {
        ColliderShape& s = _shapes[i];
        s = _colliders[i]->WorldShape();
        double c[2] = {s.center.x, s.center.y};
        for (int k = 0; k < 2; ++k) {
            sum[k] += c[k];
            sq[k] += c[k] * c[k];
        }
    }
    double spreadX = sq[0] * n - sum[0] * sum[0], spreadY = sq[1] * n - sum[1] * sum[1];
    bool alongY = spreadY > spreadX;
    auto lo = [alongY](const ColliderShape& s) { return alongY ? s.min.y : s.min.x; };
    auto hi = [alongY](const ColliderShape& s) { return alongY ? s.max.y : s.max.x; };

    // Sorted by the lower bound; a NaN bound sorts last and meets nothing.
    _order.resize(n);
    for (size_t i = 0; i < n; ++i) {
        float key = lo(_shapes[i]);
        _order[i] = {key == key ? key : std::numeric_limits<float>::infinity(), static_cast<uint32_t>(i)};
    }
    std::sort(_order.begin(), _order.end(), [](const SweepKey& x, const SweepKey& y) { return x.lo < y.lo; });

    // Each shape meets the later ones whose lower bound lies within its own range on the sweep axis.
    _found.clear();
    for (size_t oi = 0; oi < n; ++oi) {
        uint32_t i = _order[oi].index;
        const ColliderShape& si = _shapes[i];
        float reach = hi(si);
        for (size_t oj = oi + 1; oj < n && _order[oj].lo <= reach; ++oj) {
            uint32_t j = _order[oj].index;
            const ColliderShape& sj = _shapes[j];
            if (alongY ? (sj.max.x < si.min.x || si.max.x < sj.min.x)
                       : (sj.max.y < si.min.y || si.max.y < sj.min.y))
                continue;
            Collider2D* ci = _colliders[i];
            Collider2D* cj = _colliders[j];
            if (ci->node() == cj->node()) continue;
            if (!Collider2D::Overlaps(si, sj)) continue;
            if (ci->InstanceId() > cj->InstanceId()) std::swap(ci, cj);
            _found.push_back({ci->InstanceId(), cj->InstanceId(), ci, cj, ci->isTrigger || cj->isTrigger});
        }
    }
    std::sort(_found.begin(), _found.end());
}

void Physics2D::Step() {
    // The callbacks below read the contact lists in place: a step from inside one is refused.
    if (_stepping) {
        Log::Error("Physics2D::Step: called from a contact callback; ignored");
        return;
    }
    _stepping = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{_stepping};
    if (_holes) {
        std::erase(_colliders, nullptr);
        for (size_t i = 0; i < _colliders.size(); ++i) _colliders[i]->_physicsSlot = static_cast<int>(i);
        _holes = false;
    }
    FindPairs();

    // Merge the sorted old and new pair lists. Pairs that go on take their handles over from the
    // old list; the old list stays intact for the exits until every callback has been delivered.
    // The new list is reserved to its final size, so pointers into it stay valid.
    _previous.swap(_contacts);
    _contacts.clear();
    _contacts.reserve(_found.size());
    _exits.clear();
    _enters.clear();
    _stays.clear();
    auto less = [](const auto& x, const auto& y) { return x.a < y.a || (x.a == y.a && x.b < y.b); };
    size_t oldI = 0, newI = 0;
    while (oldI < _previous.size() || newI < _found.size()) {
        if (newI == _found.size() || (oldI < _previous.size() && less(_previous[oldI], _found[newI]))) {
            const Contact& c = _previous[oldI++];
            _exits.push_back({&c, c.trigger});
        } else if (oldI == _previous.size() || less(_found[newI], _previous[oldI])) {
            const Found& f = _found[newI++];
            _contacts.push_back({f.a, f.b, f.ca, f.cb, f.trigger});
            _enters.push_back({&_contacts.back(), f.trigger});
        } else {
            Contact& was = _previous[oldI++];
            const Found& now = _found[newI++];
            if (was.trigger != now.trigger) {
                // A collider switched between trigger and solid: end one contact kind, begin the other.
                _exits.push_back({&was, was.trigger});
                _contacts.push_back({now.a, now.b, was.ca, was.cb, now.trigger});
                _enters.push_back({&_contacts.back(), now.trigger});
            } else {
                _contacts.push_back({now.a, now.b, std::move(was.ca), std::move(was.cb), now.trigger});
                if (!now.trigger) _stays.push_back({&_contacts.back(), false});
            }
        }
    }

    const Event kinds[] = {Event::Exit, Event::Enter, Event::Stay};
    const std::vector<Pending>* lists[] = {&_exits, &_enters, &_stays};
    for (int k = 0; k < 3; ++k)
        for (const Pending& p : *lists[k]) {
            if (Collider2D* a = p.contact->ca.Get(); a && p.contact->cb.Get())
                Deliver(a, p.contact->cb.Get(), p.trigger, kinds[k]);
            if (Collider2D* b = p.contact->cb.Get(); b && p.contact->ca.Get())
                Deliver(b, p.contact->ca.Get(), p.trigger, kinds[k]);
        }
    _previous.clear();
}

}  // namespace engine
