#pragma once
#include "engine/template/FieldBinder.h"
#include "engine/time/Routine.h"
#include "shooter/ShooterData.h"

namespace shooter {

// The ship: follows the finger (within x -2.5..2.5, y -5..4.5, at most MoveSpeed per second) and
// fires the weapon in use every ShootInterval seconds whether the finger is down or not. The
// finger going down sets the time scale to 1, lifting it to 0.01.
class Player : public engine::Component {
public:
    static constexpr float MIN_X = -2.5f, MAX_X = 2.5f, MIN_Y = -5.0f, MAX_Y = 4.5f;
    static constexpr float SLOW_TIME_SCALE = 0.01f;

    float MoveSpeed = 10.0f;
    float ShootInterval = 0.2f;
    float Power = 10.0f;
    bool isPress = false;
    int index = 0;

    void DeclareFields(engine::FieldBinder& b);
    // Copies Power, ShootInterval and MoveSpeed from the row.
    void Init(const PlayerData& data);
    engine::Routine Shoot();
    // Shots fired so far.
    int shots() const { return _shots; }

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void Start() override;
    void Update() override;

private:
    int _seenPresses = 0;
    int _seenReleases = 0;
    int _shots = 0;
};

}  // namespace shooter
