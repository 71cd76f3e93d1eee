/*
 * Converts between screen pixels and world units for an orthographic view and keeps the list from
 * which the main camera is chosen. Enabling and disabling maintain that list; both conversions
 * read the current screen size and node position on each call, so nothing needs refreshing after a
 * resize or move.
 */
#include "engine/input/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

// Enabled cameras of the current engine, in enable order. Cameras leave it on disable, so the list
// is empty again whenever an engine has been torn down.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

Vector2 ScreenSize() {
    Engine* e = Engine::Current();
    float w = e ? static_cast<float>(e->screenWidth) : 1080.0f;
    float h = e ? static_cast<float>(e->screenHeight) : 1920.0f;
    // Sizes of zero or less become 1 so that the divisions by width and height stay defined.
    return {w > 0 ? w : 1.0f, h > 0 ? h : 1.0f};
}

}  // namespace

Camera* Camera::main() {
    for (Camera* c : Cameras())
        if (c->node()->CompareTag("MainCamera")) return c;
    return Cameras().empty() ? nullptr : Cameras().front();
}

void Camera::OnEnable() {
    Cameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Cameras(), this);
}

float Camera::aspect() const {
    Vector2 s = ScreenSize();
    return s.x / s.y;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 s = ScreenSize();
    Vector3 p = node()->position();
    float halfH = orthographicSize, halfW = orthographicSize * s.x / s.y;
    // The screen centre maps to the camera's position; y is flipped because pixels count downward.
    return {p.x + (screen.x / s.x * 2.0f - 1.0f) * halfW, p.y + (1.0f - screen.y / s.y * 2.0f) * halfH,
            p.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector2 s = ScreenSize();
    Vector3 p = node()->position();
    float halfH = orthographicSize, halfW = orthographicSize * s.x / s.y;
    // A view without height would divide by zero.
    if (halfH <= 0.0f) return {0, 0, world.z - p.z};
    return {((world.x - p.x) / halfW + 1.0f) * 0.5f * s.x, (1.0f - (world.y - p.y) / halfH) * 0.5f * s.y,
            world.z - p.z};
}

}  // namespace engine
