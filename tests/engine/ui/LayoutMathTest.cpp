#include "engine/ui/LayoutMath.h"

#include <gtest/gtest.h>

using engine::LayoutMath;
using engine::Rect;
using engine::Vector2;

namespace {

// Anchors and pivot are fractions, of the parent and of the rectangle itself; sizeDelta and
// anchored are in units.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Rect expected;
};

// Parent: 1080 x 1920 centred on its pivot, as a root canvas is.
const Rect kParent{-540, -960, 1080, 1920};

TEST(LayoutMath, AnchoredRectCoversPointStretchAndCornerAnchors) {
    const AnchorCase cases[] = {
        {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {-100, -50, 200, 100}},
        {"centre point moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {10, -20},
         {-90, -70, 200, 100}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {300, 80},
         {20, -30},
         {-520, 960 - 30 - 80, 300, 80}},
        {"bottom-right corner, pivot centre",
         {1, 0},
         {1, 0},
         {0.5f, 0.5f},
         {100, 100},
         {-50, 50},
         {540 - 100, -960, 100, 100}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-540, -960, 1080, 1920}},
        {"stretch with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -100},
         {0, 10},
         {-520, -900, 1040, 1820}},
        {"horizontal band at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 150}, {0, 0}, {-540, 810, 1080, 150}},
        {"pivot changes where the size grows",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {0, 0},
         {0, 0, 200, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rect r =
            LayoutMath::AnchoredRect(kParent, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchored);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

TEST(LayoutMath, LinearAxisPlacesByAlignmentOrSharesSpareSpace) {
    std::vector<float> starts, lengths;
    // Each item is a length and a weight for sharing out spare space.
    const std::vector<LayoutMath::Item> three{{100, 0}, {50, 0}, {150, 0}};

    // 300 of items + 2 x 10 spacing = 320 in 400: 80 spare.
    LayoutMath::LinearAxis(three, 400, 10, false, 0.0f, starts, lengths);
    EXPECT_EQ(starts, (std::vector<float>{0, 110, 170}));
    EXPECT_EQ(lengths, (std::vector<float>{100, 50, 150}));

    LayoutMath::LinearAxis(three, 400, 10, false, 0.5f, starts, lengths);
    // Alignment 0.5 puts half of the 80 spare, 40, before the first item; the spacing between
    // items does not change.
    EXPECT_EQ(starts, (std::vector<float>{40, 150, 210}));

    LayoutMath::LinearAxis(three, 400, 10, false, 1.0f, starts, lengths);
    EXPECT_EQ(starts, (std::vector<float>{80, 190, 250}));

    // Expanding with no weights shares the 80 equally.
    LayoutMath::LinearAxis(three, 400, 10, true, 0.0f, starts, lengths);
    // Stops the test here if the count is wrong, because the next lines index the vector.
    ASSERT_EQ(lengths.size(), 3u);
    EXPECT_FLOAT_EQ(lengths[0] + lengths[1] + lengths[2] + 20, 400);
    EXPECT_FLOAT_EQ(lengths[1], 50 + 80.0f / 3);

    // Weights decide the shares: only the middle item grows.
    LayoutMath::LinearAxis({{100, 0}, {50, 1}, {150, 0}}, 400, 10, true, 0.5f, starts, lengths);
    EXPECT_EQ(lengths, (std::vector<float>{100, 130, 150}));
    // The middle item took all the spare space, so the 0.5 alignment has nothing left to shift.
    EXPECT_EQ(starts, (std::vector<float>{0, 110, 250}));

    // Overfull rows never shrink items; the alignment moves them out of the box.
    LayoutMath::LinearAxis(three, 200, 0, true, 0.5f, starts, lengths);
    EXPECT_EQ(lengths, (std::vector<float>{100, 50, 150}));
    // 300 of items in 200 leaves -100 spare, and half of that is -50, so the row overhangs equally
    // at both ends.
    EXPECT_FLOAT_EQ(starts[0], -50);

    LayoutMath::LinearAxis({}, 400, 10, false, 0.5f, starts, lengths);
    // The vector still held three entries from the call before, so this also checks that old
    // results are cleared.
    EXPECT_TRUE(starts.empty());
}

TEST(LayoutMath, GridFillsRowsAndCountsColumnsThatFit) {
    auto cells = LayoutMath::GridCells(5, 2, {100, 50}, {10, 5});
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[1], (Vector2{110, 0}));
    EXPECT_EQ(cells[2], (Vector2{0, 55}));
    EXPECT_EQ(cells[4], (Vector2{0, 110}));

    EXPECT_EQ(LayoutMath::GridColumnsThatFit(320, 100, 10), 3);  // 3*100 + 2*10 = 320 exactly
    EXPECT_EQ(LayoutMath::GridColumnsThatFit(319, 100, 10), 2);
    EXPECT_EQ(LayoutMath::GridColumnsThatFit(50, 100, 10), 1);  // never fewer than one
}

TEST(LayoutMath, VisibleRowsAreThoseTheViewportOverlaps) {
    // Rows of 100 with 20 spacing (stride 120) after 10 units of lead: row i spans
    // [10 + 120 i, 110 + 120 i) of the content.
    struct Case {
        const char* name;
        int count;
        float offset, view;
        int first, last;  // first > last: none
    };
    // A row that merely touches the viewport's edge does not count. Row 1 ends at 230 and row 2
    // starts at 250, so a view of 230 to 250 shows nothing, while 229 to 251 shows both. The range
    // also stops at the last row when the view reaches beyond the list.
    const Case cases[] = {
        {"top of the list", 50, 0, 300, 0, 2},
        {"gap between rows shows nothing", 50, 230, 20, 2, 1},
        {"one unit into each neighbour", 50, 229, 22, 1, 2},
        {"scrolled past the end", 3, 1000, 300, 3, 2},
        {"list shorter than the view", 2, 0, 1000, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = LayoutMath::VisibleRows(c.count, 120, 100, 10, c.offset, c.view);
        // An empty result is checked through Empty() alone, so the exact first and last it carries
        // are left open.
        if (c.first > c.last) {
            EXPECT_TRUE(r.Empty());
        } else {
            EXPECT_EQ(r.first, c.first);
            EXPECT_EQ(r.last, c.last);
        }
    }
    EXPECT_TRUE(LayoutMath::VisibleRows(0, 120, 100, 0, 0, 300).Empty());
}

}  // namespace
