#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// An orthographic camera looking along +z from its node's world position (rotation ignored).
// Screen points are pixels of Engine::screenWidth x screenHeight, origin top-left, y down.
class Camera : public Component {
public:
    // Half the visible height in world units (1920 px at 100 px per unit by default).
    float orthographicSize = 9.6f;

    // The camera whose node is tagged "MainCamera", else the first enabled camera; nullptr when none.
    static Camera* main();

    // Visible width / height (the screen's aspect).
    float aspect() const;
    // World point of a screen point; screen.z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Screen point of a world point; z is its distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
