#pragma once
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

// Pure layout arithmetic behind RectTransform, the layout groups and the recycling scroll list.
// Every space is y-up; a rectangle's x, y is its bottom-left corner.
struct LayoutMath {
    // The rectangle of a child in its parent's space: the anchors pick a sub-rectangle of the
    // parent (min..max), its size grows by sizeDelta, and the pivot point sits at the pivot-weighted
    // anchor point plus anchoredPosition.
    static Rect AnchoredRect(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                             Vector2 sizeDelta, Vector2 anchoredPosition);

    // One child of a linear layout along its main axis: preferred length and flexible weight.
    struct Item {
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    // Start offsets and lengths of items laid out along one axis inside `inner` units of space.
    // With `expand`, spare space is shared out in proportion to flexible weights (equally when every
    // weight is 0); otherwise the row keeps its preferred lengths and is placed by `align` (0 start,
    // 0.5 centre, 1 end). Items never shrink below 0.
    static void LinearAxis(const std::vector<Item>& items, float inner, float spacing, bool expand,
                           float align, std::vector<float>& starts, std::vector<float>& lengths);

    // Cell positions of a grid: `count` cells of `cell` size with `spacing`, `columns` per row,
    // filled left to right, top to bottom, inside a content area starting at its top-left corner.
    // Returns the top-left corner offset of each cell (x right, y down).
    static std::vector<Vector2> GridCells(int count, int columns, Vector2 cell, Vector2 spacing);

    // Columns a grid can fit across `inner` units (at least 1).
    static int GridColumnsThatFit(float inner, float cellWidth, float spacing);

    // The rows of a list of `count` rows of `stride` units (row length + spacing), starting
    // `lead` units into the content, that a viewport of `view` units showing content from
    // `offset` (0 = top) overlaps. first > last when none.
    struct RowRange {
        int first = 0;
        int last = -1;
        bool Empty() const { return first > last; }
        bool Contains(int i) const { return i >= first && i <= last; }
    };
    static RowRange VisibleRows(int count, float stride, float rowLength, float lead, float offset,
                                float view);
};

}  // namespace engine
