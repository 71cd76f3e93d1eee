#pragma once
#include "engine/core/Vector2.h"

namespace engine {

// The largest centred rectangle of the design aspect that fits a window: design pixels map to
// window pixels by one uniform scale plus an offset; the bars around it stay black.
struct Letterbox {
    // Window pixels per design pixel.
    float scale = 1.0f;
    // Window-pixel position of the design area's top-left corner.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // Window-pixel size of the design area.
    float width = 0.0f;
    float height = 0.0f;

    // Fits design (w x h) into window (w x h). A window without area gives scale 0.
    static Letterbox Fit(float designWidth, float designHeight, float windowWidth, float windowHeight);
    // A window point in design pixels (may lie outside the design area, in the bars).
    Vector2 WindowToDesign(Vector2 window) const;
    // A design point in window pixels.
    Vector2 DesignToWindow(Vector2 design) const;
    // True when the window point lies inside the design area (not in a bar).
    bool Inside(Vector2 window) const;
};

}  // namespace engine
