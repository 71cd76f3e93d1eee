#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (size_t i = 0; i < node()->childCount(); ++i) {
        Node* ch = node()->GetChild(i);
        // Skipped children take no slot and no spacing, so the remaining ones close up.
        if (!ch->activeSelf() || ch->IsDestroying()) continue;
        auto* rt = ch->GetComponent<RectTransform>();
        if (!rt) continue;
        auto* le = ch->GetComponent<LayoutElement>();
        if (le && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

Vector2 LayoutGroup::PreferredSizeOf(const Node* n) {
    Vector2 best{-1, -1};
    // The override is held apart from the maximum so that it can also shrink a node: a text
    // wanting 120 with an override of 80 yields 80. A negative override axis leaves that axis to
    // the other elements.
    Vector2 over{-1, -1};
    for (size_t i = 0; i < n->componentCount(); ++i) {
        auto* c = n->GetComponentAt(i);
        auto* el = dynamic_cast<ILayoutElement*>(c);
        if (!el || !c->enabled()) continue;
        Vector2 p = el->PreferredSize();
        if (dynamic_cast<LayoutElement*>(c)) {
            over = p;
        } else {
            best.x = std::max(best.x, p.x);
            best.y = std::max(best.y, p.y);
        }
    }
    // Reached by an axis on which no element had a preference; the current size stands in, so the
    // result is not the -1 marker.
    Rect r = RectTransform::RectOf(n);
    Vector2 out{best.x >= 0 ? best.x : r.width, best.y >= 0 ? best.y : r.height};
    if (over.x >= 0) out.x = over.x;
    if (over.y >= 0) out.y = over.y;
    return out;
}

Vector2 LayoutGroup::FlexibleSizeOf(const Node* n) {
    auto* le = n->GetComponent<LayoutElement>();
    return le ? le->FlexibleSize() : Vector2{0, 0};
}

void LayoutGroup::PlaceChild(RectTransform& child, float x, float y, Vector2 size) {
    Vector2 pv = child.pivot();
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(size);
    // With point anchors the size delta is the full size, and the position refers to the pivot
    // with y up. A 100x40 child at (10, 20) with a centred pivot gets (10 + 50, -20 - 20) = (60,
    // -40).
    child.SetAnchoredPosition({x + size.x * pv.x, -y - size.y * (1 - pv.y)});
}

float LayoutGroup::AlignX() const {
    return float(int(childAlignment) % 3) * 0.5f;
}
float LayoutGroup::AlignY() const {
    return float(int(childAlignment) / 3) * 0.5f;
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    Rect r = self->rect();
    auto kids = LayoutChildren();
    // Main axis m (x for a row, y for a column), cross axis c.
    int m = _vertical ? 1 : 0;
    auto pick = [](Vector2 v, int axis) { return axis == 0 ? v.x : v.y; };
    bool controlMain = _vertical ? childControlHeight : childControlWidth;
    bool controlCross = _vertical ? childControlWidth : childControlHeight;
    bool expandMain = _vertical ? childForceExpandHeight : childForceExpandWidth;
    bool expandCross = _vertical ? childForceExpandWidth : childForceExpandHeight;
    float innerMain =
        _vertical ? r.height - padding.top - padding.bottom : r.width - padding.left - padding.right;
    float innerCross =
        _vertical ? r.width - padding.left - padding.right : r.height - padding.top - padding.bottom;
    float alignMain = _vertical ? AlignY() : AlignX();
    float alignCross = _vertical ? AlignX() : AlignY();

    std::vector<LayoutMath::Item> items;
    std::vector<Vector2> sizes;
    bool anyFlex = false;
    for (RectTransform* k : kids) {
        Vector2 own = k->size();
        Vector2 pref = controlMain || controlCross ? PreferredSizeOf(k->node()) : own;
        Vector2 size;
        size.x = (m == 0 ? controlMain : controlCross) ? pref.x : own.x;
        size.y = (m == 1 ? controlMain : controlCross) ? pref.y : own.y;
        sizes.push_back(size);
        float flex =
            controlMain ? std::max(pick(FlexibleSizeOf(k->node()), m), expandMain ? 1.0f : 0.0f) : 0.0f;
        anyFlex = anyFlex || flex > 0;
        items.push_back({pick(size, m), flex});
    }
    std::vector<float> starts, lengths;
    LayoutMath::LinearAxis(items, innerMain, spacing, controlMain && anyFlex, alignMain, starts, lengths);
    for (size_t i = 0; i < kids.size(); ++i) {
        Vector2 size = sizes[i];
        float cross = (controlCross && expandCross) ? innerCross : pick(size, 1 - m);
        float crossStart = (innerCross - cross) * alignCross;
        if (m == 0) {
            size = {lengths[i], cross};
            PlaceChild(*kids[i], padding.left + starts[i], padding.top + crossStart, size);
        } else {
            size = {cross, lengths[i]};
            PlaceChild(*kids[i], padding.left + crossStart, padding.top + starts[i], size);
        }
    }
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    auto kids = LayoutChildren();
    float sum = 0, mx = 0;
    for (RectTransform* k : kids) {
        Vector2 p = PreferredSizeOf(k->node());
        sum += _vertical ? p.y : p.x;
        mx = std::max(mx, _vertical ? p.x : p.y);
    }
    // Gaps lie only between children: three of 50 with spacing 10 need 150 + 20 = 170. The check
    // keeps size() - 1 from wrapping around when there are none.
    if (!kids.empty()) sum += spacing * float(kids.size() - 1);
    if (_vertical) return {padding.left + padding.right + mx, padding.top + padding.bottom + sum};
    return {padding.left + padding.right + sum, padding.top + padding.bottom + mx};
}

int GridLayoutGroup::Columns(int n) const {
    if (n <= 0) return 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return std::max(1, constraintCount);
        case Constraint::FixedRowCount: {
            int rows = std::max(1, constraintCount);
            return std::max(1, (n + rows - 1) / rows);
        }
        case Constraint::Flexible:
        default: {
            auto* self = GetComponent<RectTransform>();
            float inner = (self ? self->rect().width : 0) - padding.left - padding.right;
            return LayoutMath::GridColumnsThatFit(inner, cellSize.x, spacing.x);
        }
    }
}

void GridLayoutGroup::Arrange() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    Rect r = self->rect();
    auto kids = LayoutChildren();
    int n = int(kids.size());
    int cols = std::min(Columns(n), std::max(1, n));
    int rows = (n + cols - 1) / std::max(1, cols);
    auto cells = LayoutMath::GridCells(n, cols, cellSize, spacing);
    float blockW = float(cols) * cellSize.x + float(std::max(0, cols - 1)) * spacing.x;
    float blockH = float(rows) * cellSize.y + float(std::max(0, rows - 1)) * spacing.y;
    float innerW = r.width - padding.left - padding.right;
    float innerH = r.height - padding.top - padding.bottom;
    float ox = padding.left + (innerW - blockW) * AlignX();
    float oy = padding.top + (innerH - blockH) * AlignY();
    for (int i = 0; i < n; ++i)
        PlaceChild(*kids[size_t(i)], ox + cells[size_t(i)].x, oy + cells[size_t(i)].y, cellSize);
}

Vector2 GridLayoutGroup::PreferredSize() const {
    int n = int(LayoutChildren().size());
    int cols = std::min(Columns(n), std::max(1, n));
    // Rounds up to whole rows; an empty group has none, so its height is just the padding.
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    float w = float(cols) * cellSize.x + float(std::max(0, cols - 1)) * spacing.x;
    float h = float(rows) * cellSize.y + float(std::max(0, rows - 1)) * spacing.y;
    return {padding.left + padding.right + w, padding.top + padding.bottom + h};
}

// Unlike PreferredSizeOf, this has no fallback to the current size: an axis for which nothing
// states a preference stays negative and is left untouched.
void ContentSizeFitter::Fit() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Vector2 best{-1, -1};
    for (size_t i = 0; i < node()->componentCount(); ++i) {
        auto* c = node()->GetComponentAt(i);
        auto* el = dynamic_cast<ILayoutElement*>(c);
        if (!el || !c->enabled()) continue;
        Vector2 p = el->PreferredSize();
        if (dynamic_cast<LayoutElement*>(c)) {
            if (p.x >= 0) best.x = p.x;
            if (p.y >= 0) best.y = p.y;
            continue;
        }
        best.x = std::max(best.x, p.x);
        best.y = std::max(best.y, p.y);
    }
    if (horizontalFit == FitMode::PreferredSize && best.x >= 0) rt->SetSizeWithCurrentAnchors(0, best.x);
    if (verticalFit == FitMode::PreferredSize && best.y >= 0) rt->SetSizeWithCurrentAnchors(1, best.y);
}

}  // namespace engine
