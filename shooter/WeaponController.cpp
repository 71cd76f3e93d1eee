#include "shooter/WeaponController.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "shooter/Weapons.h"

namespace shooter {

void WeaponController::DeclareFields(engine::FieldBinder& b) {
    const engine::TemplateValue& lists = b.Raw("allWeaponList");
    if (!lists.IsArray()) return;
    allWeaponList.clear();
    for (const auto& l : lists.Items()) {
        WeaponList wl;
        const std::string& type = l["weaponType"].IsString() ? l["weaponType"].AsString() : std::string();
        for (WeaponType t : {WeaponType::Line, WeaponType::Laser, WeaponType::Trace, WeaponType::Other})
            if (type == WeaponTypeName(t)) wl.weaponType = t;
        for (const auto& path : l["thisTypeWeapons"].Items()) {
            if (!path.IsString()) continue;
            engine::Node* n = b.ResolvePath("allWeaponList", path.AsString());
            Weapon* w = n ? n->GetComponent<Weapon>() : nullptr;
            if (n && !w) engine::Log::Error(b.Where() + ": \"" + path.AsString() + "\" has no Weapon");
            if (w) wl.thisTypeWeapons.emplace_back(w);
        }
        allWeaponList.push_back(std::move(wl));
    }
}

void WeaponController::Awake() {
    BuildCatalogue();
}

void WeaponController::BuildCatalogue() {
    allWeaponDir.clear();
    for (const WeaponList& l : allWeaponList)
        if (!allWeaponDir.contains(l.weaponType)) allWeaponDir[l.weaponType] = l.thisTypeWeapons;
    auto line = allWeaponDir.find(WeaponType::Line);
    if (line == allWeaponDir.end() || line->second.empty() || !line->second.front()) {
        engine::Log::Error("WeaponController: the catalogue has no Line weapon");
        usingWeapon = lastWeapon = nullptr;
        return;
    }
    usingWeapon = lastWeapon = line->second.front();
}

void WeaponController::Use(Weapon* chosen) {
    usingWeapon = chosen;
    if (Weapon* previous = lastWeapon.Get()) previous->StopShoot();
    lastWeapon = usingWeapon;
}

void WeaponController::PromoteWeapon(int promoteLevel) {
    Weapon* current = usingWeapon.Get();
    if (!current) return;
    auto& list = allWeaponDir[current->weaponType];
    if (list.empty()) return;
    Weapon* chosen = list.back().Get();
    for (auto& w : list)
        if (w && w->Level == current->Level + promoteLevel) {
            chosen = w.Get();
            break;
        }
    Use(chosen);
}

void WeaponController::ReduceWeapon(int reduceLevel) {
    Weapon* current = usingWeapon.Get();
    if (!current) return;
    auto& list = allWeaponDir[current->weaponType];
    if (list.empty()) return;
    Weapon* chosen = list.front().Get();
    for (auto& w : list)
        if (w && w->Level == current->Level - reduceLevel) {
            chosen = w.Get();
            break;
        }
    Use(chosen);
}

void WeaponController::SwitchWeapon(WeaponType type) {
    auto it = allWeaponDir.find(type);
    if (it == allWeaponDir.end() || it->second.empty()) {
        engine::Log::Error(std::string("WeaponController: no weapons of type ") + WeaponTypeName(type));
        return;
    }
    Weapon* current = usingWeapon.Get();
    Weapon* chosen = it->second.front().Get();
    if (current)
        for (auto& w : it->second)
            if (w && w->Level == current->Level) {
                chosen = w.Get();
                break;
            }
    Use(chosen);
}

}  // namespace shooter
