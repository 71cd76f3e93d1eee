#include "engine/input/PointerRouter.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/ComponentAccess.h"
#include "engine/core/Node.h"
#include "engine/input/Camera.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {
namespace {

// Depth-first position of a node: scene (active first), root index, sibling indices.
std::vector<int> TreeKey(const Node* n) {
    std::vector<int> key;
    // Collected from the node up to its root and then reversed, so vectors compare from the scene
    // downward. A parent's key is a prefix of its child's, which places the child above it.
    for (const Node* p = n; p; p = p->parent()) key.push_back(p->GetSiblingIndex());
    Engine* e = Engine::Current();
    key.push_back(e && n->scene() == &e->scenes().activeScene() ? 0 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}

// True when a is drawn above b: nearer the camera, or later in tree order at the same depth.
bool Above(const Collider2D* a, const Collider2D* b) {
    float za = a->node()->position().z, zb = b->node()->position().z;
    // The camera looks along +z, so the smaller z is nearer.
    if (za != zb) return za < zb;
    return TreeKey(a->node()) > TreeKey(b->node());
}

void DeliverTo(Collider2D* target, int kind, const PointerEvent& ev) {
    Node* node = target->node();
    size_t n = node->componentCount();
    // The count is taken before any handler runs, so components added meanwhile do not get this
    // event; the second test covers components being removed.
    for (size_t i = 0; i < n && i < node->componentCount(); ++i) {
        Component* c = node->GetComponentAt(i);
        if (!c->isActiveAndEnabled()) continue;
        if (kind == 0) ComponentAccess::PointerDown(c, ev);
        if (kind == 1) ComponentAccess::PointerDrag(c, ev);
        if (kind == 2) ComponentAccess::PointerUp(c, ev);
    }
}

}  // namespace

PointerRouter::PointerRouter() = default;
PointerRouter::~PointerRouter() = default;

void PointerRouter::PointerDown(Vector2 screen) {
    _queue.push_back({Kind::Down, screen});
}

void PointerRouter::PointerMove(Vector2 screen) {
    // Moves between two other events collapse into the last one: one drag per frame.
    if (!_queue.empty() && _queue.back().kind == Kind::Move)
        _queue.back().screen = screen;
    else
        _queue.push_back({Kind::Move, screen});
}

void PointerRouter::PointerUp(Vector2 screen) {
    _queue.push_back({Kind::Up, screen});
}

void PointerRouter::AddInterceptor(IPointerInterceptor* interceptor) {
    // Null and repeated registrations are ignored, so no interceptor is asked twice about one
    // press.
    if (interceptor &&
        std::find(_interceptors.begin(), _interceptors.end(), interceptor) == _interceptors.end())
        _interceptors.push_back(interceptor);
}

void PointerRouter::RemoveInterceptor(IPointerInterceptor* interceptor) {
    std::erase(_interceptors, interceptor);
    if (_claimedBy == interceptor) {
        _claimedBy = nullptr;
        // The gesture loses its owner too, so its remaining moves and release go nowhere.
        if (_owner == Owner::Interceptor) _owner = Owner::None;
    }
}

Collider2D* PointerRouter::HitTest(Vector2 screen) const {
    Camera* cam = Camera::main();
    Engine* e = Engine::Current();
    if (!cam || !e) return nullptr;
    Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    Collider2D* best = nullptr;
    for (Collider2D* c : e->physics().OverlapPoint(world.xy()))
        if (!best || Above(c, best)) best = c;
    return best;
}

void PointerRouter::Dispatch() {
    std::vector<Queued> queue;
    // Events queued by handlers during the loop land in the fresh queue and wait for the next
    // Dispatch.
    queue.swap(_queue);
    for (const Queued& q : queue) Handle(q);
}

// Drops the gesture silently: its owner gets no release.
void PointerRouter::Reset() {
    _queue.clear();
    _owner = Owner::None;
    _claimedBy = nullptr;
    _target.Reset();
    _pressed = false;
}

void PointerRouter::Handle(const Queued& q) {
    _position = q.screen;
    switch (q.kind) {
        case Kind::Down: {
            if (_pressed) Handle({Kind::Up, _last});  // a lost release: end the old gesture first
            _pressed = true;
            ++_pressCount;
            _last = q.screen;
            _owner = Owner::None;
            _target.Reset();
            auto interceptors = _interceptors;
            for (IPointerInterceptor* i : interceptors)
                if (i->PointerDown(q.screen, 0)) {
                    _owner = Owner::Interceptor;
                    _claimedBy = i;
                    return;
                }
            if (Collider2D* hit = HitTest(q.screen)) {
                _owner = Owner::World;
                _target = hit;
                SendToTarget(Kind::Down, q.screen);
            }
            return;
        }
        case Kind::Move:
            if (!_pressed) return;
            if (_owner == Owner::Interceptor && _claimedBy) _claimedBy->PointerMove(q.screen, 0);
            if (_owner == Owner::World) SendToTarget(Kind::Move, q.screen);
            _last = q.screen;
            return;
        case Kind::Up:
            if (!_pressed) return;
            _pressed = false;
            ++_releaseCount;
            if (_owner == Owner::Interceptor && _claimedBy) _claimedBy->PointerUp(q.screen, 0);
            if (_owner == Owner::World) SendToTarget(Kind::Up, q.screen);
            _owner = Owner::None;
            _claimedBy = nullptr;
            _target.Reset();
            _last = q.screen;
            return;
    }
}

void PointerRouter::SendToTarget(Kind kind, Vector2 screen) {
    Collider2D* target = _target.Get();
    if (!target) return;  // the pressed collider was deleted: the rest of the gesture goes nowhere
    PointerEvent ev;
    ev.screenPosition = screen;
    ev.screenDelta = screen - _last;
    // Without a main camera the event is still delivered, with worldPosition left at its default.
    if (Camera* cam = Camera::main()) ev.worldPosition = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    ev.collider = target;
    DeliverTo(target, kind == Kind::Down ? 0 : kind == Kind::Move ? 1 : 2, ev);
}

}  // namespace engine
