#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/template/FieldBinder.h"
#include "engine/template/Template.h"
#include "shooter/ShooterData.h"

namespace shooter {

class Bullet;
class Laser;

// A firing pattern carried by the ship; its world position is where its bullets start.
class Weapon : public engine::Component {
public:
    // The bullet template copied for every shot (the laser's beam is an object of its own).
    engine::TemplatePtr baseBullet;
    int Power = 10;
    WeaponType weaponType = WeaponType::Line;
    int Level = 1;

    void DeclareFields(engine::FieldBinder& b);
    virtual void Shoot() = 0;
    virtual void StopShoot() {}

protected:
    // A copy of the bullet template at the weapon's position, no rotation, carrying its Power.
    template <class B>
    B* MakeBullet();
};

// One straight bullet.
class FireSingleLine : public Weapon {
public:
    void Shoot() override;
};

// A fan of fireLine straight bullets, each eased sideways by its bulletXPos offset.
class FireLines : public Weapon {
public:
    int fireLine = 0;
    std::vector<float> bulletXPos;
    void DeclareFields(engine::FieldBinder& b);
    void Shoot() override;
};

class FireTwoLine : public FireLines {
public:
    FireTwoLine() {
        fireLine = 2;
        bulletXPos = {-0.9f, 0.9f};
    }
};

class FireThreeLine : public FireLines {
public:
    FireThreeLine() {
        fireLine = 3;
        bulletXPos = {-0.9f, 0.0f, 0.9f};
    }
};

class FireSixLine : public FireLines {
public:
    FireSixLine() {
        fireLine = 6;
        bulletXPos = {-0.9f, -0.45f, -0.1f, 0.15f, 0.45f, 0.9f};
    }
};

// The beam: a shot switches it on (with the weapon's power), StopShoot switches it off.
class FireSingleLaser : public Weapon {
public:
    engine::Ref<Laser> beam;
    void DeclareFields(engine::FieldBinder& b);
    void Shoot() override;
    void StopShoot() override;
};

// One homing bullet.
class FireSingleTraceBullet : public Weapon {
public:
    void Shoot() override;
};

}  // namespace shooter
