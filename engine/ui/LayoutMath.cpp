#include "engine/ui/LayoutMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect LayoutMath::AnchoredRect(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                              Vector2 sizeDelta, Vector2 anchoredPosition) {
    float aminX = parent.x + parent.width * anchorMin.x;
    float amaxX = parent.x + parent.width * anchorMax.x;
    float aminY = parent.y + parent.height * anchorMin.y;
    float amaxY = parent.y + parent.height * anchorMax.y;
    float w = (amaxX - aminX) + sizeDelta.x;
    float h = (amaxY - aminY) + sizeDelta.y;
    // The pivot's reference point lies between the anchors at the pivot's own fraction. For a
    // parent 200 wide, anchors 0 to 1, size delta -20 and a centred pivot, w is 180 and px is 100,
    // so the rectangle starts at 10.
    float px = aminX + (amaxX - aminX) * pivot.x + anchoredPosition.x;
    float py = aminY + (amaxY - aminY) * pivot.y + anchoredPosition.y;
    return Rect(px - w * pivot.x, py - h * pivot.y, w, h);
}

void LayoutMath::LinearAxis(const std::vector<Item>& items, float inner, float spacing, bool expand,
                            float align, std::vector<float>& starts, std::vector<float>& lengths) {
    size_t n = items.size();
    starts.assign(n, 0.0f);
    lengths.assign(n, 0.0f);
    if (n == 0) return;
    float total = spacing * float(n - 1);
    float flexSum = 0.0f;
    for (const Item& it : items) {
        total += std::max(0.0f, it.preferred);
        flexSum += std::max(0.0f, it.flexible);
    }
    float spare = inner - total;
    float lead = 0.0f;
    for (size_t i = 0; i < n; ++i) lengths[i] = std::max(0.0f, items[i].preferred);
    if (expand && spare > 0.0f) {
        for (size_t i = 0; i < n; ++i) {
            // Two items of 50 with spacing 10 in 200 leave 90 spare; weights 1 and 2 add 30 and
            // 60, giving 80 + 10 + 110 = 200.
            float share = flexSum > 0.0f ? std::max(0.0f, items[i].flexible) / flexSum : 1.0f / float(n);
            lengths[i] += spare * share;
        }
    } else {
        // Spare is negative when the items overflow, so centred content sticks out equally at both
        // ends: -40 gives a lead of -20.
        lead = spare * align;
    }
    float pos = lead;
    for (size_t i = 0; i < n; ++i) {
        starts[i] = pos;
        pos += lengths[i] + spacing;
    }
}

std::vector<Vector2> LayoutMath::GridCells(int count, int columns, Vector2 cell, Vector2 spacing) {
    std::vector<Vector2> out;
    if (count <= 0) return out;
    columns = std::max(1, columns);
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        int col = i % columns;
        int row = i / columns;
        out.push_back({float(col) * (cell.x + spacing.x), float(row) * (cell.y + spacing.y)});
    }
    return out;
}

int LayoutMath::GridColumnsThatFit(float inner, float cellWidth, float spacing) {
    if (cellWidth + spacing <= 0.0f) return 1;
    // n cells have n - 1 gaps, so one extra spacing makes the division exact: (320 + 10) / (100 +
    // 10) = 3. The small addend keeps rounding error from losing a column that fits exactly.
    int n = int(std::floor((inner + spacing + 0.001f) / (cellWidth + spacing)));
    return std::max(1, n);
}

LayoutMath::RowRange LayoutMath::VisibleRows(int count, float stride, float rowLength, float lead,
                                             float offset, float view) {
    RowRange r;
    if (count <= 0 || stride <= 0.0f || view <= 0.0f) return r;
    float top = offset - lead;
    float bottom = top + view;
    // Row i spans [i*stride, i*stride + rowLength).
    int first = int(std::floor((top - rowLength) / stride)) + 1;
    int last = int(std::ceil(bottom / stride)) - 1;
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    r.first = first;
    r.last = last;
    return r;
}

}  // namespace engine
