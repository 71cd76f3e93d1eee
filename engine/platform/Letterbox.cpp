#include "engine/platform/Letterbox.h"

#include <algorithm>

namespace engine {

Letterbox Letterbox::Fit(float designWidth, float designHeight, float windowWidth, float windowHeight) {
    Letterbox box;
    if (designWidth <= 0 || designHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        box.scale = 0.0f;
        return box;
    }
    // The tighter axis wins: 1080x1920 in a 1000x960 window gives min(0.926, 0.5) = 0.5, so the
    // area is 540x960 with offsetX 230.
    box.scale = std::min(windowWidth / designWidth, windowHeight / designHeight);
    box.width = designWidth * box.scale;
    box.height = designHeight * box.scale;
    box.offsetX = (windowWidth - box.width) * 0.5f;
    box.offsetY = (windowHeight - box.height) * 0.5f;
    return box;
}

Vector2 Letterbox::WindowToDesign(Vector2 window) const {
    // Fit gives scale 0 for an empty window, and dividing by it would yield infinity or NaN.
    if (scale <= 0.0f) return {};
    return {(window.x - offsetX) / scale, (window.y - offsetY) / scale};
}

Vector2 Letterbox::DesignToWindow(Vector2 design) const {
    return {offsetX + design.x * scale, offsetY + design.y * scale};
}

bool Letterbox::Inside(Vector2 window) const {
    return window.x >= offsetX && window.x < offsetX + width && window.y >= offsetY &&
           window.y < offsetY + height;
}

}  // namespace engine
