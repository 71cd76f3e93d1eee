#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Node;
class RectTransform;

// Inner margins of a layout group in canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Overrides what a node offers to layout: fixed preferred sizes, flexible weights, or no part in
// the layout at all.
class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout = false;
    // Negative: no override.
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = 0, flexibleHeight = 0;

    Vector2 PreferredSize() const override { return {preferredWidth, preferredHeight}; }
    Vector2 FlexibleSize() const override { return {flexibleWidth, flexibleHeight}; }
};

// Places the active children of its node (those with a rectangle and not ignoring layout) during
// the canvas layout pass. Children get point anchors at the parent's top-left corner.
class LayoutGroup : public Component, public ILayoutElement {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    virtual void Arrange() = 0;
    // The children that take part, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;

    // What a child offers: its LayoutElement override, else the largest preference of its layout
    // elements (texts, images, groups), else its current size; per axis.
    static Vector2 PreferredSizeOf(const Node* n);
    static Vector2 FlexibleSizeOf(const Node* n);
    // Gives child a point anchor at the parent's top-left and puts its top-left corner at
    // (x, y) below and right of that corner, with size when the group controls it.
    static void PlaceChild(RectTransform& child, float x, float y, Vector2 size);

protected:
    // Horizontal placement fraction of the alignment (0 left, 0.5 centre, 1 right), and vertical
    // (0 top, 0.5 middle, 1 bottom).
    float AlignX() const;
    float AlignY() const;
};

// A row (horizontal) or column (vertical) of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // The group sets the children's sizes on that axis (else children keep their sizes).
    bool childControlWidth = false;
    bool childControlHeight = false;
    // Controlled children share spare space along the main axis / fill the cross axis.
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void Arrange() override;
    Vector2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    bool _vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in cells of one size, left to right then top to bottom.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange() override;
    Vector2 PreferredSize() const override;
    // Columns used for n children in the current width.
    int Columns(int n) const;
};

// Sizes its own rectangle to the preferred size of the node's layout elements (a group or a text).
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Applies the fit now (the canvas layout pass calls it children first).
    void Fit();
};

}  // namespace engine
