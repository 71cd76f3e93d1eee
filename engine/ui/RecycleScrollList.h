#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/template/Template.h"
#include "engine/ui/IUIPointerHandler.h"
#include "engine/ui/UIAction.h"

namespace engine {

class Node;
class RectTransform;

// A scrolling list of `count` rows of one size that builds only the cells it shows: a row that
// scrolls out hands its cell to the row that scrolls in, and onCellUpdate fills the cell for its
// new row. Sits on the viewport node (give it a RectMask); rows live under `content`. Vertical
// lists scroll from the top (position 0) down; horizontal ones from the left. Drags scroll it,
// with inertia; ScrollToRow glides to a row. Runs on unscaled time.
class RecycleScrollList : public Component, public IUIPointerHandler {
public:
    // The node rows are placed under (made a child rectangle anchored at the viewport's start).
    Ref<RectTransform> content;
    // Builds a cell: the template when set, else createCell (which must return a node under parent).
    TemplatePtr cellTemplate;
    std::function<Node*(Node* parent)> createCell;
    float cellSize = 100.0f;
    float spacing = 0.0f;
    // Space before the first row.
    float padding = 0.0f;
    bool horizontal = false;
    bool inertia = true;
    // Velocity kept after one second of free scrolling.
    float decelerationRate = 0.135f;
    // (cell node, row index): fill the cell for the row; runs when a cell takes a row.
    UIAction<Node*, int> onCellUpdate;

    // Sets the row count, keeps the position within range and refills every visible cell.
    void SetCount(int count);
    int count() const { return _count; }
    // Refills every visible cell (data changed).
    void Refresh();
    // Units scrolled from the start, in [0, MaxScroll()].
    float scrollPosition() const { return _offset; }
    void SetScrollPosition(float offset);
    float MaxScroll() const;
    // Glides so that row index starts the view (clamped to the scroll range) over duration
    // seconds, easing out; 0 jumps. A drag stops the glide.
    void ScrollToRow(int index, float duration = 0.3f);
    bool isGliding() const { return _glideLeft > 0.0f; }
    // The cell showing row index, or null when the row is not visible.
    Node* CellAt(int index) const;
    // Visible rows in order.
    std::vector<int> VisibleRows() const;
    // Cells ever built (visible + spare).
    int CellsBuilt() const { return _built; }

    bool WantsDrag() const override { return true; }
    void OnUIBeginDrag(const UIPointerEvent&) override;
    void OnUIDrag(const UIPointerEvent& e) override;
    void OnUIEndDrag(const UIPointerEvent&) override;

    // Advances glide and inertia by dt seconds (Update does this with the unscaled delta).
    void Tick(float dt);

protected:
    void Start() override;
    FrameHook frameHooks() const override { return FrameHook::Update; }
    void Update() override;

private:
    float ViewLength() const;
    float Stride() const { return cellSize + spacing; }
    void LayoutContent();
    void UpdateCells(bool refillAll);
    Node* TakeCell();
    void PlaceCell(Node* cell, int index);

    int _count = 0;
    float _offset = 0.0f;
    float _velocity = 0.0f;
    bool _dragging = false;
    float _glideFrom = 0.0f, _glideTo = 0.0f, _glideTime = 0.0f, _glideLeft = 0.0f;
    std::map<int, Ref<Node>> _visible;
    std::vector<Ref<Node>> _spare;
    int _built = 0;
};

}  // namespace engine
