#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/template/FieldBinder.h"
#include "engine/time/Routine.h"
#include "engine/time/Timer.h"

namespace engine {
class Collider2D;
}

namespace shooter {

class Enemy;

// What every shot carries: the damage of one hit.
class BaseBullet : public engine::Component {
public:
    float Power = 0.0f;
    void DeclareFields(engine::FieldBinder& b);

protected:
    // The enemy on a collider tagged "Enemy" (on it or above it), or null.
    static Enemy* EnemyOf(engine::Collider2D* other);
};

// A straight bullet: lives 2 s; its first touch of an enemy hits it and ends the bullet. Its
// travel up the screen belongs to its template (a Move); fans ease it sideways with BulletMove.
class Bullet : public BaseBullet {
public:
    // Starts BulletMove(targetPosX) on this bullet.
    void MoveBullet(float targetPosX);
    // Every 0.02 s eases the local x a tenth of the way to targetPosX (depth set to 0.01) until
    // within 0.01 of it.
    engine::Routine BulletMove(float targetPosX);
    // Stops the bullet's routines and destroys it.
    void DestroySelf();

protected:
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    engine::TimerHandle _life;
    bool _spent = false;
};

// A homing bullet: lives 2 s, follows a random listed enemy (15 units per second, turned to face
// it) until that one is gone, then picks another; without one it stays where it is.
class TraceBullet : public BaseBullet {
public:
    void DestroySelf();
    void StartTracePlane();
    engine::Routine TracePlane();

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    engine::TimerHandle _life;
    engine::Ref<Enemy> _target;
    bool _spent = false;
};

// The beam: while enemies are inside it, every damageRate seconds of contact it hits each of
// them once, in the order they came in.
class Laser : public BaseBullet {
public:
    float timer = 0.0f;
    float damageRate = 0.2f;
    std::vector<engine::Ref<Enemy>> attackEnemys;
    bool needAttack = false;

    void DeclareFields(engine::FieldBinder& b);

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace shooter
