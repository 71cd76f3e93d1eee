#include "shooter/ShooterData.h"

namespace shooter {

const char* WeaponTypeName(WeaponType type) {
    switch (type) {
        case WeaponType::Line:
            return "Line";
        case WeaponType::Laser:
            return "Laser";
        case WeaponType::Trace:
            return "Trace";
        case WeaponType::Other:
            return "Other";
    }
    return "Other";
}

std::vector<EnemyData> ReadEnemyRows(const engine::TemplateValue& rows) {
    std::vector<EnemyData> out;
    if (!rows.IsArray()) return out;
    for (const auto& r : rows.Items()) {
        if (!r.IsObject()) continue;
        EnemyData d;
        d.Life = r["Life"].AsFloat(d.Life);
        d.Score = r["Score"].AsInt(d.Score);
        if (r["Prefab"].IsString()) d.Prefab = r["Prefab"].AsString();
        d.Spend = r["Spend"].AsInt(d.Spend);
        out.push_back(std::move(d));
    }
    return out;
}

PlayerData ReadPlayerRow(const engine::TemplateValue& r) {
    PlayerData d;
    if (!r.IsObject()) return d;
    if (r["Name"].IsString()) d.Name = r["Name"].AsString();
    d.MoveSpeed = r["MoveSpeed"].AsFloat(d.MoveSpeed);
    d.Power = r["Power"].AsFloat(d.Power);
    d.ShootInterval = r["ShootInterval"].AsFloat(d.ShootInterval);
    if (r["Prefab"].IsString()) d.Prefab = r["Prefab"].AsString();
    return d;
}

std::vector<PlayerData> ReadPlayerRows(const engine::TemplateValue& rows) {
    std::vector<PlayerData> out;
    if (!rows.IsArray()) return out;
    for (const auto& r : rows.Items())
        if (r.IsObject()) out.push_back(ReadPlayerRow(r));
    return out;
}

}  // namespace shooter
