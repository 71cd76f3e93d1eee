#pragma once
#include <optional>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/render/DrawList.h"

namespace engine {

class Canvas;
class RectTransform;

// What the scene renderer hands a graphic while walking a canvas: the inherited canvas-group alpha,
// the clip of the nearest mask and the root canvas's mapping to frame pixels.
struct UIDrawContext {
    const Canvas* canvas = nullptr;
    float alpha = 1.0f;
    std::optional<PixelRect> clip;
    int sortingOrder = 0;
};

// Preferred and flexible sizes a node offers to layout groups and content size fitters.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Size the element wants (canvas units); a negative axis means "no preference".
    virtual Vector2 PreferredSize() const = 0;
    // Share of spare space the element takes in an expanding group (0: none).
    virtual Vector2 FlexibleSize() const { return {0, 0}; }
};

// Base of everything drawn on a canvas: a colour and whether it catches the pointer.
class Graphic : public Component, public IColorTarget {
public:
    Color color = Color::white();
    // Hit by the pointer (a raycast target); buttons and blockers need one.
    bool raycastTarget = true;
    // Multiplied with color when drawn; controls set it for their press and disabled looks.
    Color tint = Color::white();

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    // The node's rectangle (null when the node has none).
    RectTransform* rectTransform() const;

    // Appends this graphic's commands. Called by the scene renderer in tree order.
    virtual void Emit(DrawList& list, const UIDrawContext& ctx) const = 0;

    // The frame-pixel placement of the node's rectangle on its root canvas.
    static DrawPlacement PlacementOf(const RectTransform& rt, const Canvas& canvas);
    // The frame-pixel bounding box of the node's rectangle.
    static PixelRect BoundsOf(const RectTransform& rt, const Canvas& canvas);
};

}  // namespace engine
