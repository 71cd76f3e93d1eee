#include "engine/ui/UIEventSystem.h"

#include <map>

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/PointerRouter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IUIPointerHandler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The state of one held pointer. Components and nodes are kept as Ref because they may be
// destroyed between events, so each is tested again before use.
struct Press {
    Ref<Component> handler;
    Ref<Component> dragHandler;
    Ref<Node> pressed;
    Ref<Canvas> canvas;
    Vector2 pressScreen;
    Vector2 pressCanvas;
    // Canvas position at the previous event, from which MakeEvent derives delta.
    Vector2 lastCanvas;
    bool dragging = false;
};

struct PressState : EngineServices::Service {
    std::map<int, Press> presses;
};

std::map<int, Press>& Presses() {
    return EngineServices::Current().Get<PressState>().presses;
}

// Hit test of one subtree in reverse draw order (children last to first, then the node).
Graphic* HitNode(Node* n, Vector2 canvasPoint) {
    if (!n->activeInHierarchy() || n->IsDestroying()) return nullptr;
    auto* rt = n->GetComponent<RectTransform>();
    // The mask prunes the children alone; the node's own graphics get their bounds check further
    // down.
    bool clipped = n->GetComponent<RectMask>() && rt && !rt->ContainsCanvasPoint(canvasPoint);
    if (!clipped) {
        for (size_t i = n->childCount(); i-- > 0;) {
            Node* ch = n->GetChild(i);
            // A nested root canvas is tested by RaycastWithCanvas with its own point conversion,
            // so it is not searched here too.
            if (ch->GetComponent<Canvas>() && ch->GetComponent<Canvas>()->isRootCanvas()) continue;
            if (Graphic* g = HitNode(ch, canvasPoint)) return g;
        }
    }
    // A node without a RectTransform can't be hit itself, but its children have already been
    // searched.
    if (!rt) return nullptr;
    auto graphics = n->GetComponents<Graphic>();
    for (size_t i = graphics.size(); i-- > 0;) {
        Graphic* g = graphics[i];
        if (!g->raycastTarget || !g->enabled() || g->IsDestroying()) continue;
        if (!CanvasGroup::BlocksRaycastsAt(n)) continue;
        if (rt->ContainsCanvasPoint(canvasPoint)) return g;
    }
    return nullptr;
}

IUIPointerHandler* AsHandler(Component* c) {
    return dynamic_cast<IUIPointerHandler*>(c);
}

// The nearest component at or above n (up to the root canvas) matching pred.
template <class Pred>
Component* FindHandler(Node* n, Pred pred) {
    for (; n; n = n->parent()) {
        for (size_t i = 0; i < n->componentCount(); ++i) {
            Component* c = n->GetComponentAt(i);
            auto* h = AsHandler(c);
            if (h && c->isActiveAndEnabled() && !c->IsDestroying() && pred(*h)) return c;
        }
        // The break comes after the canvas node's own components were tried, so a handler on the
        // root canvas is still found.
        if (auto* cv = n->GetComponent<Canvas>(); cv && cv->isRootCanvas()) break;
    }
    return nullptr;
}

UIPointerEvent MakeEvent(int id, Vector2 screen, const Press& p) {
    UIPointerEvent e;
    e.pointerId = id;
    e.screen = screen;
    Canvas* cv = p.canvas.Get();
    e.canvas = cv ? cv->ScreenToCanvas(screen) : screen;
    // Relative to the last stored position, so PointerMove must build its event before it updates
    // lastCanvas.
    e.delta = e.canvas - p.lastCanvas;
    e.pressCanvas = p.pressCanvas;
    e.pressed = p.pressed.Get();
    return e;
}

Graphic* RaycastWithCanvas(Vector2 screen, Canvas** outCanvas) {
    // Hit tests read rectangles, so pending layout has to be applied first.
    Canvas::UpdateAllLayouts();
    auto canvases = Canvas::RootCanvases();
    // Walks the list backwards, so when canvases overlap the last one in RootCanvases takes the
    // pointer.
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* cv = canvases[i];
        if (Graphic* g = HitNode(cv->node(), cv->ScreenToCanvas(screen))) {
            if (outCanvas) *outCanvas = cv;
            return g;
        }
    }
    return nullptr;
}

class UIInterceptor : public IPointerInterceptor {
public:
    bool PointerDown(Vector2 screen, int id) override { return UIEventSystem::PointerDown(screen, id); }
    void PointerMove(Vector2 screen, int id) override { UIEventSystem::PointerMove(screen, id); }
    void PointerUp(Vector2 screen, int id) override { UIEventSystem::PointerUp(screen, id); }
};

UIInterceptor& TheInterceptor() {
    static UIInterceptor i;
    return i;
}

}  // namespace

void UIEventSystem::AttachTo(Engine* engine) {
    if (engine) engine->input().AddInterceptor(&TheInterceptor());
}

Graphic* UIEventSystem::Raycast(Vector2 screen) {
    return RaycastWithCanvas(screen, nullptr);
}

bool UIEventSystem::PointerDown(Vector2 screen, int pointerId) {
    Presses().erase(pointerId);
    Canvas* cv = nullptr;
    Graphic* hit = RaycastWithCanvas(screen, &cv);
    if (!hit) return false;
    Press p;
    p.canvas = cv;
    p.pressed = hit->node();
    p.pressScreen = screen;
    p.pressCanvas = cv->ScreenToCanvas(screen);
    p.lastCanvas = p.pressCanvas;
    p.handler = FindHandler(hit->node(), [](IUIPointerHandler& h) { return h.AcceptsPointer(); });
    p.dragHandler =
        FindHandler(hit->node(), [](IUIPointerHandler& h) { return h.AcceptsPointer() && h.WantsDrag(); });
    Presses()[pointerId] = p;
    if (Component* h = p.handler.Get()) AsHandler(h)->OnUIPointerDown(MakeEvent(pointerId, screen, p));
    return true;
}

bool UIEventSystem::PointerMove(Vector2 screen, int pointerId) {
    auto it = Presses().find(pointerId);
    if (it == Presses().end()) return false;
    Press& p = it->second;
    UIPointerEvent e = MakeEvent(pointerId, screen, p);
    // Measured from the press point in screen pixels, not from the last move: with a threshold of
    // 10, a total offset of (6, 8) has length 10 and starts the drag.
    if (!p.dragging && (screen - p.pressScreen).Magnitude() >= dragThreshold && p.dragHandler) {
        p.dragging = true;
        if (p.handler && !(p.handler == p.dragHandler)) {
            AsHandler(p.handler.Get())->OnUIPointerCancel(e);
            // Clearing the handler keeps PointerUp from sending it a release or a click after the
            // cancel. When one component is both handlers, it is kept and still gets its release.
            p.handler.Reset();
        }
        if (Component* d = p.dragHandler.Get()) AsHandler(d)->OnUIBeginDrag(e);
    }
    // Also runs on the event that began the drag, so OnUIBeginDrag is followed at once by a first
    // OnUIDrag.
    if (p.dragging)
        if (Component* d = p.dragHandler.Get()) AsHandler(d)->OnUIDrag(e);
    p.lastCanvas = e.canvas;
    return true;
}

bool UIEventSystem::PointerUp(Vector2 screen, int pointerId) {
    auto it = Presses().find(pointerId);
    if (it == Presses().end()) return false;
    Press p = it->second;
    Presses().erase(it);
    UIPointerEvent e = MakeEvent(pointerId, screen, p);
    if (p.dragging)
        if (Component* d = p.dragHandler.Get()) AsHandler(d)->OnUIEndDrag(e);
    if (Component* h = p.handler.Get()) {
        AsHandler(h)->OnUIPointerUp(e);
        bool dragTaken = p.dragging && !(p.dragHandler == p.handler);
        Graphic* over = RaycastWithCanvas(screen, nullptr);
        Component* overHandler =
            over ? FindHandler(over->node(), [](IUIPointerHandler& x) { return x.AcceptsPointer(); })
                 : nullptr;
        if (!dragTaken && !p.dragging && overHandler == h && p.handler) AsHandler(h)->OnUIPointerClick(e);
    }
    return true;
}

bool UIEventSystem::IsPointerCaptured(int pointerId) {
    return Presses().count(pointerId) > 0;
}

void UIEventSystem::Reset() {
    Presses().clear();
}

}  // namespace engine
