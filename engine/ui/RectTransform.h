#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
struct Matrix2D;

// The rectangle layout of a UI node inside its parent's rectangle (y up, units of the canvas).
// anchorMin/anchorMax pick a part of the parent; sizeDelta is the size beyond that part;
// anchoredPosition places the pivot relative to the pivot-weighted anchor point. The node's local
// position is kept equal to that pivot point, so tweens that move the node move the rectangle: a
// local position changed from outside is adopted as a new anchoredPosition on the next sync.
class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    // The pivot offset from the anchor point (adopting an outside move of the node first).
    Vector2 anchoredPosition() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);

    // Distance of the lower-left / upper-right corner from the matching anchor corner.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Fills the parent: anchors (0,0)-(1,1), zero offsets.
    void Stretch();
    // Gives the rectangle this size along x (axis 0) or y (axis 1) without moving the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Sets the size with point anchors kept (both axes).
    void SetSize(Vector2 size);

    // The rectangle in the node's own space (the pivot at the origin).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // The parent's rectangle in the parent's own space (empty at the origin when the parent has none).
    Rect ParentRect() const;
    // Writes the node's local position from the anchors (keeps z). Layout passes call it top-down.
    void SyncPosition();

    // The canvas this rectangle is drawn on (the nearest Canvas at or above the node), or null.
    Canvas* canvas() const;
    // Maps the node's own space to its root canvas's space.
    Matrix2D ToCanvasMatrix() const;
    // Corners in root-canvas space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> CanvasCorners() const;
    // True when a root-canvas point lies on the rectangle (rotation and scale honoured).
    bool ContainsCanvasPoint(Vector2 p) const;

    // The rectangle of a node (its RectTransform's rect), empty when it has none.
    static Rect RectOf(const Node* node);

private:
    Vector2 AnchorReference() const;
    void Apply();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _anchoredPosition;
    // What the last sync wrote, to tell an outside move of the node from our own.
    Vector2 _appliedLocal;
    Vector2 _appliedRef;
    bool _applied = false;
};

}  // namespace engine
