#include <gtest/gtest.h>

#include "UITestFixture.h"
#include "engine/ui/LayoutGroup.h"

using namespace engine;

namespace {

class RectLayout : public uitest::UIFixture {
protected:
    // Bottom-left corner and size of a rectangle in root-canvas space (centre origin, y up).
    static Rect CanvasRect(const RectTransform* rt) {
        auto c = rt->CanvasCorners();
        return Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y);
    }
    static void ExpectRect(const RectTransform* rt, Rect want) {
        Rect r = CanvasRect(rt);
        EXPECT_NEAR(r.x, want.x, 0.01f) << rt->node()->name();
        EXPECT_NEAR(r.y, want.y, 0.01f) << rt->node()->name();
        EXPECT_NEAR(r.width, want.width, 0.01f) << rt->node()->name();
        EXPECT_NEAR(r.height, want.height, 0.01f) << rt->node()->name();
    }
};

TEST_F(RectLayout, AnchoredChildrenFollowAStretchedParentWhenTheScreenChanges) {
    auto* panel = MakeRect("Panel", {0, 0});
    panel->Stretch();
    panel->SetOffsetMin({40, 100});
    panel->SetOffsetMax({-40, -100});
    auto* close = MakeRect("Close", {80, 80}, panel->node());
    close->SetAnchors({1, 1}, {1, 1});
    close->SetPivot({1, 1});
    close->SetAnchoredPosition({-10, -10});
    canvas->UpdateLayout();
    ExpectRect(panel, {-500, -860, 1000, 1720});
    ExpectRect(close, {500 - 10 - 80, 860 - 10 - 80, 80, 80});

    // A taller screen of the same width: the canvas grows, the panel stretches, the button stays
    // in the panel's top-right corner.
    Canvas::SetScreenSize({1080, 2400});
    canvas->UpdateLayout();
    ExpectRect(panel, {-500, -1100, 1000, 2200});
    ExpectRect(close, {410, 1010, 80, 80});
}

TEST_F(RectLayout, OutsideMovesOfTheNodeBecomeTheAnchoredPosition) {
    auto* parent = MakeRect("Parent", {400, 400});
    auto* child = MakeRect("Child", {100, 100}, parent->node());
    child->SetAnchors({0, 0}, {0, 0});
    child->SetAnchoredPosition({50, 50});
    EXPECT_EQ(child->node()->localPosition().xy(), (Vector2{-150, -150}));

    // A tween writes the local position directly.
    child->node()->SetLocalPosition({-100, -150, 0});
    EXPECT_EQ(child->anchoredPosition(), (Vector2{100, 50}));

    // Growing the parent keeps the child that far from its (bottom-left) anchor.
    parent->SetSizeDelta({600, 400});
    canvas->UpdateLayout();
    EXPECT_EQ(child->anchoredPosition(), (Vector2{100, 50}));
    ExpectRect(child, {-300 + 50, -200, 100, 100});
}

TEST_F(RectLayout, OffsetsAndSizeDeltaDescribeTheSameRectangle) {
    auto* parent = MakeRect("Parent", {1000, 500});
    auto* bar = MakeRect("Bar", {0, 0}, parent->node());
    bar->SetAnchors({0, 0.5f}, {1, 0.5f});
    bar->SetPivot({0, 0.5f});
    bar->SetOffsetMin({20, -30});
    bar->SetOffsetMax({-20, 30});
    EXPECT_EQ(bar->sizeDelta(), (Vector2{-40, 60}));
    EXPECT_EQ(bar->offsetMin(), (Vector2{20, -30}));
    EXPECT_EQ(bar->offsetMax(), (Vector2{-20, 30}));
    EXPECT_EQ(bar->size(), (Vector2{960, 60}));
    ExpectRect(bar, {-480, -30, 960, 60});

    bar->SetSizeWithCurrentAnchors(0, 500);
    EXPECT_EQ(bar->size(), (Vector2{500, 60}));
    ExpectRect(bar, {-480, -30, 500, 60});  // pivot on the left: the left edge stays
}

TEST_F(RectLayout, ScaleAndRotationOfParentsReachTheCorners) {
    auto* parent = MakeRect("Parent", {200, 200}, nullptr, {100, 0});
    parent->node()->SetLocalScale({2, 2, 1});
    auto* child = MakeRect("Child", {50, 50}, parent->node(), {25, 0});
    ExpectRect(child, {100 + 2 * (25 - 25), -50, 100, 100});
    EXPECT_TRUE(child->ContainsCanvasPoint({150, 40}));
    EXPECT_FALSE(child->ContainsCanvasPoint({210, 0}));

    parent->node()->SetLocalScale(1);
    parent->node()->SetLocalRotation(90);
    // The child at +25 on the parent's x axis now sits at +25 on the canvas y axis.
    auto c = child->CanvasCorners();
    Vector2 centre = (c[0] + c[2]) * 0.5f;
    EXPECT_NEAR(centre.x, 100, 0.01f);
    EXPECT_NEAR(centre.y, 25, 0.01f);
}

struct GroupCase {
    const char* name;
    bool vertical;
    TextAnchor align;
    bool controlMain, expandMain, controlCross, expandCross;
    // Expected canvas rects of the three children; the group is 600x400 at the origin.
    Rect want[3];
};

TEST_F(RectLayout, HorizontalAndVerticalGroupsPlaceChildren) {
    // Children 100x50, 200x60, 50x40; padding 10 all round, spacing 20. The group's rect spans
    // x -300..300, y -200..200, so the inner area is x -290..290, y -190..190.
    const GroupCase cases[] = {
        {"row, upper left",
         false,
         TextAnchor::UpperLeft,
         false,
         false,
         false,
         false,
         {{-290, 140, 100, 50}, {-170, 130, 200, 60}, {50, 150, 50, 40}}},
        {"row, middle centre",
         false,
         TextAnchor::MiddleCenter,
         false,
         false,
         false,
         false,
         // row width 100+200+50+40 = 390 in 580: 95 lead.
         {{-195, -25, 100, 50}, {-75, -30, 200, 60}, {145, -20, 50, 40}}},
        {"row, lower right",
         false,
         TextAnchor::LowerRight,
         false,
         false,
         false,
         false,
         {{-100, -190, 100, 50}, {20, -190, 200, 60}, {240, -190, 50, 40}}},
        {"row, controlled and expanded both ways",
         false,
         TextAnchor::UpperLeft,
         true,
         true,
         true,
         true,
         // 190 spare shared equally: 63.33 each; height fills 380.
         {{-290, -190, 163.333f, 380}, {-106.667f, -190, 263.333f, 380}, {176.667f, -190, 113.333f, 380}}},
        {"column, upper centre",
         true,
         TextAnchor::UpperCenter,
         false,
         false,
         false,
         false,
         {{-50, 140, 100, 50}, {-100, 60, 200, 60}, {-25, 0, 50, 40}}},
        {"column, width controlled and expanded",
         true,
         TextAnchor::UpperLeft,
         false,
         false,
         true,
         true,
         {{-290, 140, 580, 50}, {-290, 60, 580, 60}, {-290, 0, 580, 40}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* group = MakeRect("Group", {600, 400});
        HorizontalOrVerticalLayoutGroup* g;
        if (c.vertical)
            g = group->node()->AddComponent<VerticalLayoutGroup>();
        else
            g = group->node()->AddComponent<HorizontalLayoutGroup>();
        g->padding = {10, 10, 10, 10};
        g->spacing = 20;
        g->childAlignment = c.align;
        (c.vertical ? g->childControlHeight : g->childControlWidth) = c.controlMain;
        (c.vertical ? g->childForceExpandHeight : g->childForceExpandWidth) = c.expandMain;
        (c.vertical ? g->childControlWidth : g->childControlHeight) = c.controlCross;
        (c.vertical ? g->childForceExpandWidth : g->childForceExpandHeight) = c.expandCross;
        RectTransform* kids[3] = {MakeRect("A", {100, 50}, group->node()),
                                  MakeRect("B", {200, 60}, group->node()),
                                  MakeRect("C", {50, 40}, group->node())};
        // An inactive child takes no place.
        MakeRect("Hidden", {500, 500}, group->node())->node()->SetActive(false);
        // Controlled children report their size as their preference.
        for (auto* k : kids) {
            auto* le = k->node()->AddComponent<LayoutElement>();
            le->preferredWidth = k->size().x;
            le->preferredHeight = k->size().y;
        }
        canvas->UpdateLayout();
        for (int i = 0; i < 3; ++i) ExpectRect(kids[i], c.want[i]);
        Destroy(group->node());
        eng().Step(0.016f);
    }
}

TEST_F(RectLayout, GridFillsRowsAndTheFitterSizesTheGroup) {
    auto* grid = MakeRect("Grid", {500, 100});
    grid->SetPivot({0.5f, 1});
    auto* g = grid->node()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {10, 20};
    g->padding = {5, 5, 5, 5};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    auto* fit = grid->node()->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(MakeRect("Cell", {1, 1}, grid->node()));
    canvas->UpdateLayout();
    // 3 columns: 5 + 3*100 + 2*10 + 5 = 330 wide; 3 rows: 5 + 3*80 + 2*20 + 5 = 290 tall.
    EXPECT_EQ(grid->size(), (Vector2{330, 290}));
    // Pivot at the top centre: the grid spans x -165..165, y -290..0.
    ExpectRect(cells[0], {-160, -85, 100, 80});
    ExpectRect(cells[2], {60, -85, 100, 80});
    ExpectRect(cells[3], {-160, -185, 100, 80});
    ExpectRect(cells[6], {-160, -285, 100, 80});
}

TEST_F(RectLayout, FitterOnARowFollowsItsChildren) {
    auto* row = MakeRect("Row", {10, 10});
    auto* h = row->node()->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 8;
    h->padding = {4, 6, 0, 0};
    h->childAlignment = TextAnchor::MiddleLeft;
    row->node()->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* price = MakeRect("Price", {120, 40}, row->node());
    auto* coin = MakeRect("Coin", {40, 40}, row->node());
    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(row->size().x, 4 + 120 + 8 + 40 + 6);
    // A wider price text widens the row on the next pass.
    price->SetSizeDelta({200, 40});
    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(row->size().x, 4 + 200 + 8 + 40 + 6);
    ExpectRect(coin, {-row->size().x / 2 + 4 + 200 + 8, -20, 40, 40});
}

}  // namespace
