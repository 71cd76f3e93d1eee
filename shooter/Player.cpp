#include "shooter/Player.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/input/Camera.h"
#include "engine/input/PointerRouter.h"
#include "engine/time/Time.h"
#include "framework/audio/AudioSource.h"
#include "shooter/WeaponController.h"
#include "shooter/Weapons.h"

namespace shooter {

void Player::DeclareFields(engine::FieldBinder& b) {
    b.Value("MoveSpeed", MoveSpeed);
    b.Value("ShootInterval", ShootInterval);
    b.Value("Power", Power);
    b.Value("index", index);
}

void Player::Init(const PlayerData& data) {
    Power = data.Power;
    ShootInterval = data.ShootInterval;
    MoveSpeed = data.MoveSpeed;
}

void Player::Start() {
    if (engine::Engine* e = engine::Engine::Current()) {
        _seenPresses = e->input().pressCount();
        _seenReleases = e->input().releaseCount();
    }
    StartRoutine(Shoot());
}

engine::Routine Player::Shoot() {
    for (;;) {
        co_await engine::WaitForSeconds(ShootInterval);
        WeaponController* wc = WeaponController::Ins;
        if (Weapon* w = wc ? wc->usingWeapon.Get() : nullptr) {
            w->Shoot();
            ++_shots;
            if (auto* sound = GetComponent<framework::AudioSource>()) sound->Play();
        }
    }
}

void Player::Update() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    const engine::PointerRouter& input = e->input();
    // Every press and release since the last frame, in order: a tap inside one frame ends up.
    bool down = input.pressCount() != _seenPresses;
    bool up = input.releaseCount() != _seenReleases;
    _seenPresses = input.pressCount();
    _seenReleases = input.releaseCount();
    if (down) {
        isPress = true;
        engine::Time::SetTimeScale(1.0f);
    }
    if (up && !input.isPressed()) {
        isPress = false;
        engine::Time::SetTimeScale(SLOW_TIME_SCALE);
    }
    if (!isPress) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Vector2 screen = input.position();
    engine::Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    engine::Vector3 target{std::clamp(w.x, MIN_X, MAX_X), std::clamp(w.y, MIN_Y, MAX_Y), 0.0f};
    engine::Vector3 here = node()->position();
    engine::Vector3 d = target - here;
    float dist = d.Magnitude();
    float step = MoveSpeed * engine::Time::deltaTime();
    node()->SetPosition(dist <= step || dist <= 0.0f ? target : here + d * (step / dist));
}

}  // namespace shooter
