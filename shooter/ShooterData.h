#pragma once
#include <string>
#include <vector>

#include "engine/template/TemplateValue.h"

namespace shooter {

// A ship row of the game data; the scene reads none of it (Player::Init copies three values).
struct PlayerData {
    std::string Name;
    float MoveSpeed = 10.0f;
    float Power = 10.0f;
    float ShootInterval = 0.2f;
    std::string Prefab;
};

// An enemy kind the spawner draws from.
struct EnemyData {
    float Life = 0.0f;
    int Score = 0;
    // Resource path of the enemy template.
    std::string Prefab;
    int Spend = 0;
};

enum class WeaponType { Line = 0, Laser = 1, Trace = 2, Other = 3 };

// "Line", "Laser", "Trace", "Other".
const char* WeaponTypeName(WeaponType type);

// Rows from a template value: an array of objects with the records' member names; members left
// out keep their defaults, other shapes are skipped.
std::vector<EnemyData> ReadEnemyRows(const engine::TemplateValue& rows);
std::vector<PlayerData> ReadPlayerRows(const engine::TemplateValue& rows);
PlayerData ReadPlayerRow(const engine::TemplateValue& row);

}  // namespace shooter
