#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

DrawPlacement Graphic::PlacementOf(const RectTransform& rt, const Canvas& canvas) {
    Matrix2D m = rt.ToCanvasMatrix();
    Rect r = rt.rect();
    Vector2 pv = rt.pivot();
    float f = canvas.ScaleFactor();
    DrawPlacement p;
    p.position = canvas.CanvasToScreen(m.TransformPoint(Vector3{0, 0, 0}).xy());
    p.size = r.size();
    // The frame's y axis points down, so the pivot is counted from the top: 0.25 becomes 0.75.
    p.pivot = {pv.x, 1.0f - pv.y};
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float sy = std::sqrt(m.c * m.c + m.d * m.d);
    // Square roots lose the sign, so a mirrored matrix (negative determinant) is expressed as a
    // negative y scale.
    if (m.a * m.d - m.b * m.c < 0) sy = -sy;
    p.scale = {sx * f, sy * f};
    p.rotation = std::atan2(m.b, m.a) * Mathf::Rad2Deg;
    return p;
}

PixelRect Graphic::BoundsOf(const RectTransform& rt, const Canvas& canvas) {
    auto corners = rt.CanvasCorners();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 c : corners) {
        Vector2 s = canvas.CanvasToScreen(c);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
