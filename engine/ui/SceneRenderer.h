#pragma once
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/DrawList.h"

namespace engine {

class Canvas;
class Node;
class IRenderer;
class Camera;

// How world space maps onto the frame: a world point to frame pixels, and frame pixels per world
// unit. The camera supplies it; the default looks at the origin, 100 pixels per unit, frame centre.
struct WorldView {
    std::function<Vector2(Vector3)> worldToScreen;
    float pixelsPerUnit = 100.0f;
    // Frame pixels for a world point (the default mapping when worldToScreen is empty).
    Vector2 ToScreen(Vector3 world) const;
    // The view of a camera (the default view when null).
    static WorldView FromCamera(const Camera* camera);
};

// Turns the live tree into one frame of draw commands: world sprite renderers through the view,
// then every root canvas (by sortingOrder, then tree order), each walked in tree order with
// canvas-group alpha and rectangle masks. UI always draws above the world.
class SceneRenderer {
public:
    // UI commands carry this sorting order (plus the canvas order) so they sort after world
    // sprites, whose orders are clamped below it.
    static constexpr int UI_SORT_BASE = 1 << 28;

    Color clearColor = Color::black();

    // Fills list with the frame (clearing it first); lays out the canvases first. World sprites go
    // through the main camera.
    void Build(DrawList& list) const;
    void Build(DrawList& list, const WorldView& view) const;
    // Builds and renders one frame through the main camera.
    void Render(IRenderer& renderer) const;
    // Appends the commands of one canvas subtree (what Build does per root canvas).
    static void EmitCanvas(DrawList& list, const Canvas& canvas);
};

}  // namespace engine
