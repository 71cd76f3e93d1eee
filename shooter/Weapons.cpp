#include "shooter/Weapons.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "shooter/Bullets.h"

namespace shooter {

void Weapon::DeclareFields(engine::FieldBinder& b) {
    if (b.Has("baseBullet")) b.Asset("baseBullet", baseBullet);
    b.Value("Power", Power);
    b.Enum("weaponType", weaponType,
           {{"Line", WeaponType::Line},
            {"Laser", WeaponType::Laser},
            {"Trace", WeaponType::Trace},
            {"Other", WeaponType::Other}});
    b.Value("Level", Level);
}

template <class B>
B* Weapon::MakeBullet() {
    if (!baseBullet) {
        engine::Log::Error("Weapon \"" + node()->name() + "\": no bullet template");
        return nullptr;
    }
    engine::Node* copy = engine::Instantiate(baseBullet);
    if (!copy) return nullptr;
    copy->SetPosition(node()->position());
    copy->SetRotation(0.0f);
    copy->SetActive(true);
    B* bullet = copy->GetComponent<B>();
    if (!bullet) {
        engine::Log::Error("Weapon \"" + node()->name() + "\": the bullet template has no bullet");
        engine::Destroy(copy);
        return nullptr;
    }
    bullet->Power = float(Power);
    return bullet;
}

void FireSingleLine::Shoot() {
    MakeBullet<Bullet>();
}

void FireLines::DeclareFields(engine::FieldBinder& b) {
    Weapon::DeclareFields(b);
    b.Value("fireLine", fireLine);
    b.Value("bulletXPos", bulletXPos);
}

void FireLines::Shoot() {
    for (int i = 0; i < fireLine; ++i) {
        Bullet* bullet = MakeBullet<Bullet>();
        if (!bullet) return;
        float offset = size_t(i) < bulletXPos.size() ? bulletXPos[size_t(i)] : 0.0f;
        bullet->MoveBullet(bullet->node()->localPosition().x + offset);
    }
}

void FireSingleLaser::DeclareFields(engine::FieldBinder& b) {
    b.Bind("baseBullet", beam);
    b.Value("Power", Power);
    b.Enum("weaponType", weaponType,
           {{"Line", WeaponType::Line},
            {"Laser", WeaponType::Laser},
            {"Trace", WeaponType::Trace},
            {"Other", WeaponType::Other}});
    b.Value("Level", Level);
}

void FireSingleLaser::Shoot() {
    if (Laser* l = beam.Get()) {
        l->node()->SetActive(true);
        l->Power = float(Power);
    }
}

void FireSingleLaser::StopShoot() {
    if (Laser* l = beam.Get()) l->node()->SetActive(false);
}

void FireSingleTraceBullet::Shoot() {
    MakeBullet<TraceBullet>();
}

}  // namespace shooter
