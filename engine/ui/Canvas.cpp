#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TreeOrder.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {

namespace {
struct CanvasState : EngineServices::Service {
    std::optional<Vector2> screen;
    std::optional<Rect> safeArea;
    std::vector<Ref<Canvas>> enabled;
};

CanvasState& State() {
    return EngineServices::Current().Get<CanvasState>();
}

std::vector<Ref<Canvas>>& Registry() {
    return State().enabled;
}

// Works bottom-up: a node's fitters run after those of its active children, so they can build on
// sizes already settled below.
void FitPass(Node* n) {
    for (size_t i = 0; i < n->childCount(); ++i) {
        Node* ch = n->GetChild(i);
        if (ch->activeSelf()) FitPass(ch);
    }
    for (auto* f : n->GetComponents<ContentSizeFitter>())
        if (f->enabled()) f->Fit();
}

// Works top-down, the reverse of FitPass: a group arranges its node before the pass descends to
// the children.
void ArrangePass(Node* n) {
    if (auto* rt = n->GetComponent<RectTransform>()) rt->SyncPosition();
    for (auto* g : n->GetComponents<LayoutGroup>())
        if (g->enabled()) g->Arrange();
    for (size_t i = 0; i < n->childCount(); ++i) {
        Node* ch = n->GetChild(i);
        if (ch->activeSelf()) ArrangePass(ch);
    }
}
}  // namespace

void Canvas::SetScreenSize(Vector2 pixels) {
    State().screen = pixels;
}
Vector2 Canvas::ScreenSize() {
    if (const auto& screen = State().screen) return *screen;
    if (Engine* e = Engine::Current()) return {float(e->screenWidth), float(e->screenHeight)};
    return {1080.0f, 1920.0f};
}
void Canvas::SetSafeArea(const Rect& pixels) {
    State().safeArea = pixels;
}
Rect Canvas::SafeArea() {
    if (const auto& safe = State().safeArea) return *safe;
    Vector2 s = ScreenSize();
    return {0.0f, 0.0f, s.x, s.y};
}
void Canvas::Reset() {
    State().screen.reset();
    State().safeArea.reset();
}

void Canvas::OnEnable() {
    // A canvas listed twice would also be returned twice by RootCanvases and laid out twice.
    for (auto& c : Registry())
        if (c == this) return;
    Registry().emplace_back(this);
    UIEventSystem::AttachTo(Engine::Current());
}

void Canvas::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& c) { return !c || c == this; });
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::erase_if(Registry(), [](const Ref<Canvas>& c) { return !c; });
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    for (auto& c : Registry()) {
        Canvas* cv = c.Get();
        if (cv->IsDestroying() || !cv->isActiveAndEnabled() || !cv->isRootCanvas()) continue;
        keyed.emplace_back(TreeOrder::Key(cv->node()), cv);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder)
            return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    std::vector<Canvas*> out;
    for (auto& k : keyed) out.push_back(k.second);
    return out;
}

void Canvas::UpdateAllLayouts() {
    for (Canvas* c : RootCanvases()) c->UpdateLayout();
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) node()->AddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    for (Node* p = node()->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::ScaleFactor() const {
    if (!isRootCanvas()) {
        if (auto* root = node()->parent()->GetComponentInParent<Canvas>()) return root->ScaleFactor();
    }
    Vector2 s = ScreenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || s.x <= 0 || s.y <= 0) return 1.0f;
    float rw = s.x / referenceResolution.x;
    float rh = s.y / referenceResolution.y;
    switch (scaleMode) {
        case CanvasScaleMode::ConstantPixelSize:
            return scaleFactor > 0 ? scaleFactor : 1.0f;
        case CanvasScaleMode::MatchWidthOrHeight: {
            float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            return std::exp2(std::log2(rw) * (1 - t) + std::log2(rh) * t);
        }
        case CanvasScaleMode::Expand:
            return std::min(rw, rh);
        case CanvasScaleMode::Shrink:
            return std::max(rw, rh);
    }
    return 1.0f;
}

Vector2 Canvas::CanvasSize() const {
    float f = ScaleFactor();
    Vector2 s = ScreenSize();
    return {s.x / f, s.y / f};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    float f = ScaleFactor();
    Vector2 s = ScreenSize();
    // The canvas origin is the screen centre with y up, while screen y grows downwards: at 1080 by
    // 1920 and factor 1, (0, 0) becomes (-540, 960).
    return {(screen.x - s.x * 0.5f) / f, (s.y * 0.5f - screen.y) / f};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvas) const {
    float f = ScaleFactor();
    Vector2 s = ScreenSize();
    return {s.x * 0.5f + canvas.x * f, s.y * 0.5f - canvas.y * f};
}

void Canvas::UpdateLayout() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) rt = node()->AddComponent<RectTransform>();
    if (isRootCanvas()) {
        Vector2 size = CanvasSize();
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(size);
    }
    // Fitting covers the whole tree before arranging begins, so groups work from fitted sizes.
    FitPass(node());
    ArrangePass(node());
}

}  // namespace engine
