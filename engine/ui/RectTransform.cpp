#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutMath.h"

namespace engine {

Rect RectTransform::RectOf(const Node* node) {
    if (!node) return {};
    auto* rt = node->GetComponent<RectTransform>();
    return rt ? rt->rect() : Rect{};
}

Rect RectTransform::ParentRect() const {
    Node* p = node() ? node()->parent() : nullptr;
    return RectOf(p);
}

Rect RectTransform::rect() const {
    Rect parent = ParentRect();
    Vector2 aSize{(_anchorMax.x - _anchorMin.x) * parent.width,
                  (_anchorMax.y - _anchorMin.y) * parent.height};
    Vector2 s = aSize + _sizeDelta;
    return Rect(-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y);
}

Vector2 RectTransform::AnchorReference() const {
    Rect parent = ParentRect();
    Rect r = LayoutMath::AnchoredRect(parent, _anchorMin, _anchorMax, _pivot, _sizeDelta, {0, 0});
    return {r.x + r.width * _pivot.x, r.y + r.height * _pivot.y};
}

Vector2 RectTransform::anchoredPosition() const {
    if (_applied && node()) {
        Vector2 local = node()->localPosition().xy();
        if (!(local == _appliedLocal)) return local - _appliedRef;
    }
    return _anchoredPosition;
}

void RectTransform::Apply() {
    if (!node()) return;
    Vector3 local = node()->localPosition();
    // Must run before _appliedRef changes, because the outside move was made against the old
    // reference. With reference 50 and offset 10 the node was left at 60; found at 75, its offset
    // becomes 25, and a parent resized since then does not leak into it.
    if (_applied && !(local.xy() == _appliedLocal)) _anchoredPosition = local.xy() - _appliedRef;
    _appliedRef = AnchorReference();
    _appliedLocal = _appliedRef + _anchoredPosition;
    _applied = true;
    node()->SetLocalPosition({_appliedLocal.x, _appliedLocal.y, local.z});
}

void RectTransform::SyncPosition() {
    Apply();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    _anchoredPosition = anchoredPosition();
    _anchorMin = v;
    Apply();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    _anchoredPosition = anchoredPosition();
    _anchorMax = v;
    Apply();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    _anchoredPosition = anchoredPosition();
    _anchorMin = min;
    _anchorMax = max;
    Apply();
}
void RectTransform::SetPivot(Vector2 v) {
    _anchoredPosition = anchoredPosition();
    _pivot = v;
    Apply();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    _anchoredPosition = anchoredPosition();
    _sizeDelta = v;
    Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    _anchoredPosition = v;
    if (node()) {
        // Our own write: forget any outside move so Apply does not adopt it over v.
        _appliedLocal = node()->localPosition().xy();
    }
    Apply();
}

Vector2 RectTransform::offsetMin() const {
    Vector2 ap = anchoredPosition();
    return {ap.x - _sizeDelta.x * _pivot.x, ap.y - _sizeDelta.y * _pivot.y};
}
Vector2 RectTransform::offsetMax() const {
    Vector2 ap = anchoredPosition();
    return {ap.x + _sizeDelta.x * (1 - _pivot.x), ap.y + _sizeDelta.y * (1 - _pivot.y)};
}
// Moves the lower-left corner and keeps offsetMax: the size shrinks by d and the pivot point moves
// by (1 - pivot) of d. From offsets 10 and -10 at pivot 0.5, a new minimum of 30 makes d 20,
// sizeDelta -40 and the position 10, so offsetMax is still -10.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    Vector2 ap = anchoredPosition();
    _sizeDelta = _sizeDelta - d;
    SetAnchoredPosition({ap.x + d.x * (1 - _pivot.x), ap.y + d.y * (1 - _pivot.y)});
}
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    Vector2 ap = anchoredPosition();
    _sizeDelta = _sizeDelta + d;
    SetAnchoredPosition({ap.x + d.x * _pivot.x, ap.y + d.y * _pivot.y});
}

void RectTransform::Stretch() {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

// sizeDelta holds only what the anchors do not supply: for 500 units in a parent 800 wide with
// anchors 0 to 0.5 it becomes 500 - 400 = 100. An axis other than 0 counts as y.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect parent = ParentRect();
    Vector2 sd = _sizeDelta;
    if (axis == 0)
        sd.x = size - (_anchorMax.x - _anchorMin.x) * parent.width;
    else
        sd.y = size - (_anchorMax.y - _anchorMin.y) * parent.height;
    SetSizeDelta(sd);
}

void RectTransform::SetSize(Vector2 size) {
    Rect parent = ParentRect();
    SetSizeDelta({size.x - (_anchorMax.x - _anchorMin.x) * parent.width,
                  size.y - (_anchorMax.y - _anchorMin.y) * parent.height});
}

Canvas* RectTransform::canvas() const {
    return node() ? node()->GetComponentInParent<Canvas>() : nullptr;
}

Matrix2D RectTransform::ToCanvasMatrix() const {
    Matrix2D m;
    const Node* n = node();
    while (n) {
        auto* c = n->GetComponent<Canvas>();
        // Stops before the root canvas's own matrix is multiplied in, which leaves the result in
        // that canvas's space.
        if (c && c->isRootCanvas()) break;
        m = n->LocalMatrix() * m;
        n = n->parent();
    }
    return m;
}

std::array<Vector2, 4> RectTransform::CanvasCorners() const {
    Rect r = rect();
    Matrix2D m = ToCanvasMatrix();
    auto tp = [&](float x, float y) { return m.TransformPoint(Vector3{x, y, 0}).xy(); };
    return {tp(r.xMin(), r.yMin()), tp(r.xMin(), r.yMax()), tp(r.xMax(), r.yMax()), tp(r.xMax(), r.yMin())};
}

bool RectTransform::ContainsCanvasPoint(Vector2 p) const {
    Matrix2D inv = ToCanvasMatrix().Inverse();
    Vector2 local = inv.TransformPoint(Vector3{p.x, p.y, 0}).xy();
    return rect().Contains(local);
}

}  // namespace engine
