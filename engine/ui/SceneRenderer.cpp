#include "engine/ui/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Node.h"
#include "engine/input/Camera.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"

namespace engine {

namespace {

void EmitNode(DrawList& list, const Node* n, UIDrawContext ctx) {
    if (!n->activeSelf() || n->IsDestroying()) return;
    for (auto* g : n->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Nested groups multiply, so 0.5 inside 0.5 draws at 0.25; a group that ignores its
        // parents starts again from its own alpha.
        ctx.alpha = g->ignoreParentGroups ? g->alpha : ctx.alpha * g->alpha;
    }
    if (ctx.alpha <= 0.0f) return;
    for (auto* gr : n->GetComponents<Graphic>())
        if (gr->enabled() && !gr->IsDestroying()) gr->Emit(list, ctx);
    auto* rt = n->GetComponent<RectTransform>();
    // The clip is set after this node's own graphics are emitted, so a mask limits its children
    // and not itself. Nested masks narrow to their common area.
    if (rt && n->GetComponent<RectMask>() && n->GetComponent<RectMask>()->enabled()) {
        PixelRect box = Graphic::BoundsOf(*rt, *ctx.canvas);
        ctx.clip = ctx.clip ? PixelRect::Intersect(*ctx.clip, box) : box;
    }
    for (size_t i = 0; i < n->childCount(); ++i) {
        const Node* ch = n->GetChild(i);
        // Build emits each root canvas separately, so walking into one here would draw it twice.
        if (auto* cv = ch->GetComponent<Canvas>(); cv && cv->isRootCanvas()) continue;
        EmitNode(list, ch, ctx);
    }
}

}  // namespace

Vector2 WorldView::ToScreen(Vector3 world) const {
    if (worldToScreen) return worldToScreen(world);
    Vector2 s = Canvas::ScreenSize();
    // The y axis flips because frame pixels count downwards: in an 800 by 600 frame at 100 pixels
    // per unit, world (1, 2) lands on (500, 100).
    return {s.x * 0.5f + world.x * pixelsPerUnit, s.y * 0.5f - world.y * pixelsPerUnit};
}

void SceneRenderer::EmitCanvas(DrawList& list, const Canvas& canvas) {
    UIDrawContext ctx;
    ctx.canvas = &canvas;
    ctx.sortingOrder = UI_SORT_BASE + std::clamp(canvas.sortingOrder, -(1 << 20), 1 << 20);
    // Groups above a root canvas (an object it is parented to) still fade it.
    if (Node* p = canvas.node()->parent()) ctx.alpha = CanvasGroup::AlphaOf(p);
    EmitNode(list, canvas.node(), ctx);
}

void SceneRenderer::Build(DrawList& list, const WorldView& view) const {
    list.Clear();
    list.clearColor = clearColor;
    for (SpriteRenderer* sr : SpriteRenderer::All()) {
        if (!sr->sprite) continue;
        const Node* n = sr->node();
        ImageCommand cmd;
        cmd.sprite = sr->sprite;
        cmd.place.position = view.ToScreen(n->position());
        cmd.place.size = sr->sprite->NativeSize();
        cmd.place.pivot = sr->sprite->pivot;
        Vector3 ls = n->lossyScale();
        // Rescales native sprite size to the view: with twice PIXELS_PER_UNIT pixels per world
        // unit, k is 2.
        float k = view.pixelsPerUnit / SpriteRenderer::PIXELS_PER_UNIT;
        cmd.place.scale = {ls.x * k, ls.y * k};
        cmd.place.rotation = n->rotation();
        cmd.paint.color = sr->color;
        cmd.paint.grey = sr->grey;
        // The upper limit stays one below the order of a canvas whose sortingOrder is 0.
        cmd.paint.sortingOrder = std::clamp(sr->sortingOrder, -(UI_SORT_BASE - 1), UI_SORT_BASE - 1);
        cmd.flipX = sr->flipX;
        cmd.flipY = sr->flipY;
        list.Add(std::move(cmd));
    }
    Canvas::UpdateAllLayouts();
    for (Canvas* c : Canvas::RootCanvases()) EmitCanvas(list, *c);
}

void SceneRenderer::Build(DrawList& list) const {
    Build(list, WorldView::FromCamera(Camera::main()));
}

void SceneRenderer::Render(IRenderer& renderer) const {
    DrawList list;
    Build(list);
    renderer.Render(list);
}

WorldView WorldView::FromCamera(const Camera* camera) {
    WorldView v;
    if (!camera) return v;
    Ref<Camera> ref(const_cast<Camera*>(camera));
    // The lambda looks the camera up on each call and returns a zero point when the reference is
    // empty.
    v.worldToScreen = [ref](Vector3 w) {
        const Camera* c = ref.Get();
        return c ? c->WorldToScreenPoint(w).xy() : Vector2{};
    };
    float h = Canvas::ScreenSize().y;
    // orthographicSize is half the visible height in world units: a frame 720 high with size 5
    // gives 72 pixels per unit. Sizes of 0 or less would break the division and use 100.
    v.pixelsPerUnit = camera->orthographicSize > 0 ? h / (2.0f * camera->orthographicSize) : 100.0f;
    return v;
}

}  // namespace engine
