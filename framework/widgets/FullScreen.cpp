#include "framework/widgets/FullScreen.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/widgets/ScreenFit.h"

namespace framework {

void FullScreen::DeclareFields(engine::FieldBinder& b) {
    b.Value("ExtendToTop", ExtendToTop);
    b.Value("ExtendToBottom", ExtendToBottom);
    b.Value("ExtendToLeft", ExtendToLeft);
    b.Value("ExtendToRight", ExtendToRight);
    b.Value("ScaleWithSafeArea", ScaleWithSafeArea);
}

void FullScreen::OnEnable() {
    Fit();
}

void FullScreen::LateUpdate() {
    ScreenFit* fit = ScreenFit::Ins;
    auto* rt = GetComponent<engine::RectTransform>();
    bool moved = rt && rt->size() != _appliedSize;
    if (fit && (fit != _seenFitter || fit->fitCount() != _seenFit || moved)) Fit();
}

void FullScreen::Fit() {
    ScreenFit* fit = ScreenFit::Ins;
    engine::Node* parent = node()->parent();
    if (!fit || !parent || !fit->GameArea) return;
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) rt = node()->AddComponent<engine::RectTransform>();
    _seenFitter = fit;
    _seenFit = fit->fitCount();
    // World transforms of UI nodes follow the layout, so bring it up to date first.
    engine::Canvas* root = nullptr;
    for (engine::Node* n = node(); n; n = n->parent())
        if (auto* c = n->GetComponent<engine::Canvas>()) root = c;
    if (root) root->UpdateLayout();
    engine::Node* area = fit->GameArea->node();
    engine::Rect r = fit->GameArea->rect();
    if (engine::RectTransform* safe = fit->SafeArea.Get()) {
        engine::Vector3 s = safe->node()->localScale();
        engine::Vector2 size{safe->sizeDelta().x * s.x, safe->sizeDelta().y * s.y};
        engine::Vector2 c = safe->anchoredPosition();
        engine::Rect sr{c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
        float xMin = ExtendToLeft ? r.xMin() : sr.xMin();
        float xMax = ExtendToRight ? r.xMax() : sr.xMax();
        float yMin = ExtendToBottom ? r.yMin() : sr.yMin();
        float yMax = ExtendToTop ? r.yMax() : sr.yMax();
        r = engine::Rect::MinMax(xMin, yMin, xMax, yMax);
    }
    // From the playing area's space into the parent's.
    engine::Vector3 lo = parent->InverseTransformPoint(area->TransformPoint({r.xMin(), r.yMin(), 0.0f}));
    engine::Vector3 hi = parent->InverseTransformPoint(area->TransformPoint({r.xMax(), r.yMax(), 0.0f}));
    engine::Vector2 size{std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    engine::Vector2 centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    engine::Rect pr = rt->ParentRect();
    const bool insideSafe = !ExtendToLeft && !ExtendToRight && !ExtendToTop && !ExtendToBottom;
    if (ScaleWithSafeArea && insideSafe && fit->SafeArea) {
        // The safe panel's scale seen from the parent: its own times the area's over the parent's.
        float k = fit->SafeArea->node()->localScale().x * area->lossyScale().x / parent->lossyScale().x;
        if (k > 0.0f) {
            size = {size.x / k, size.y / k};
            node()->SetLocalScale(engine::Vector3{k, k, 1.0f});
        }
    }
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre - pr.center());
    _appliedSize = size;
}

}  // namespace framework
