#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class FieldBinder;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Plane;

// The flying copy of a plane: goes round the track "Road" lap after lap and pays a lap each time it
// crosses the goal line; called back, it flies to its plane at 20 units per second and lands.
class FlyPlane : public engine::Component {
public:
    static constexpr const char* PATH_NAME = "Road";
    static constexpr const char* GOAL_TAG = "FinishGoal";
    static constexpr float RETURN_SPEED = 20.0f;
    static constexpr float SPEED_X2_DIVISOR = 1.5f;

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<Plane> plane;
    // Set from the start of a lap until it is paid.
    bool getStart = false;
    // Being called back.
    bool returning = false;

    // Starts one lap along the track; its time is the plane's lap time (divided by 1.5 under speed x2).
    void FlyARound();
    // End of a lap: the next one starts.
    void CompleteMoving();
    // Calls the copy back to its plane.
    void Return();
    // Arrived at the plane: the copy goes away and the plane lands.
    void CompleteReturn();
    // Seconds the next lap takes.
    float LapTime() const;

    void DeclareFields(engine::FieldBinder& b);

protected:
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    engine::Tween _move;
};

}  // namespace game
