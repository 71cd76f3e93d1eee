#pragma once
#include <map>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/template/FieldBinder.h"
#include "shooter/ShooterData.h"

namespace shooter {

class Weapon;

// One type's weapons, lowest level first.
struct WeaponList {
    WeaponType weaponType = WeaponType::Line;
    std::vector<engine::Ref<Weapon>> thisTypeWeapons;
};

// The ship's weapon catalogue and the weapon in use. The first list of a type wins; the first
// Line weapon is the one in use at the start. A change stops the weapon that was in use.
class WeaponController : public engine::Singleton<WeaponController> {
public:
    std::vector<WeaponList> allWeaponList;
    std::map<WeaponType, std::vector<engine::Ref<Weapon>>> allWeaponDir;
    engine::Ref<Weapon> usingWeapon;
    engine::Ref<Weapon> lastWeapon;

    void DeclareFields(engine::FieldBinder& b);
    // The type's weapon of the current level + promoteLevel, else the type's last.
    void PromoteWeapon(int promoteLevel);
    // The type's weapon of the current level - reduceLevel, else the type's first.
    void ReduceWeapon(int reduceLevel);
    // type's weapon of the current level, else type's first; nothing when type has no list.
    void SwitchWeapon(WeaponType type);
    // Builds allWeaponDir and picks the first Line weapon (Awake does it once the fields are set).
    void BuildCatalogue();

protected:
    void Awake() override;

private:
    void Use(Weapon* chosen);
};

}  // namespace shooter
