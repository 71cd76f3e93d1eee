#include "framework/widgets/WorldFit.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/input/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "framework/widgets/ScreenFit.h"

namespace framework {

void FitCamera::DeclareFields(engine::FieldBinder& b) {
    b.Value("designSize", designSize);
}

float FitCamera::SizeFor(float designOrthographicSize, engine::Vector2 design, engine::Vector2 screen) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || design.x <= 0.0f || design.y <= 0.0f)
        return designOrthographicSize;
    float taller = (screen.y / screen.x) / (design.y / design.x);
    return designOrthographicSize * std::max(1.0f, taller);
}

void FitCamera::Awake() {
    if (auto* cam = GetComponent<engine::Camera>()) _designSize = cam->orthographicSize;
    Apply();
}

void FitCamera::LateUpdate() {
    Apply();
}

void FitCamera::Apply() {
    if (auto* cam = GetComponent<engine::Camera>())
        cam->orthographicSize = SizeFor(_designSize, designSize, engine::Canvas::ScreenSize());
}

void CoverGameArea::DeclareFields(engine::FieldBinder& b) {
    b.Value("pixelsPerUnit", pixelsPerUnit);
}

void CoverGameArea::Awake() {
    _baseScale = node()->localScale();
}

void CoverGameArea::LateUpdate() {
    ScreenFit* fit = ScreenFit::Ins;
    if (!fit || !fit->GameArea || (fit == _seenFitter && fit->fitCount() == _seenFit)) return;
    _seenFitter = fit;
    _seenFit = fit->fitCount();
    auto* sr = GetComponent<engine::SpriteRenderer>();
    if (!sr || !sr->sprite) return;
    engine::Vector2 own = sr->WorldSize();
    engine::Vector2 area = fit->GameArea->size() / pixelsPerUnit;
    if (own.x <= 0.0f || own.y <= 0.0f) return;
    float k = std::max({1.0f, area.x / (own.x * _baseScale.x), area.y / (own.y * _baseScale.y)});
    node()->SetLocalScale(engine::Vector3{_baseScale.x * k, _baseScale.y * k, _baseScale.z});
}

}  // namespace framework
