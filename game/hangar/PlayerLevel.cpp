#include "game/hangar/PlayerLevel.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/template/FieldBinder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hangar/CPlayerPrefs.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/Utils.h"

namespace game {

namespace {

constexpr int MAX_INT = std::numeric_limits<int>::max();

// The next level, staying at the largest one.
int NextLevel(int level) {
    return level < MAX_INT ? level + 1 : level;
}

// need * 2 computed in float and truncated toward zero; a product beyond the int range keeps the
// nearest end of the range instead of converting out of range.
int DoubledRequirement(int need) {
    float doubled = static_cast<float>(need) * 2.0f;
    constexpr float LIMIT = 2147483648.0f;  // 2^31, exact in float
    if (doubled >= LIMIT) return std::numeric_limits<int>::max();
    if (doubled < -LIMIT) return std::numeric_limits<int>::min();
    return static_cast<int>(doubled);
}

}  // namespace

int PlayerLevel::GetPlayerLevel() {
    return Utils::GetIntInRange("player_level", 1, 1, MAX_INT);
}
void PlayerLevel::SetPlayerLevel(int level) {
    Utils::SetInt("player_level", level);
}
int PlayerLevel::GetXPPoint() {
    return Utils::GetIntInRange("e_point", 0, 0, MAX_INT);
}
void PlayerLevel::SetXPPoint(int point) {
    Utils::SetInt("e_point", point);
}
int PlayerLevel::GetPassLevelPoint() {
    return Utils::GetIntInRange("pass_level_point", 10, 1, MAX_INT);
}
void PlayerLevel::SetPassLevelPoint(int point) {
    Utils::SetInt("pass_level_point", point);
}

void PlayerLevel::DeclareFields(engine::FieldBinder& b) {
    b.Bind("levelTxt", levelTxt);
    b.Bind("levelProgress", levelProgress);
}

void PlayerLevel::Start() {
    if (levelTxt) levelTxt->text = std::to_string(GetPlayerLevel());
    // Adding zero points draws the badge, and also grants one waiting level if the stored
    // experience already covers the requirement.
    UpdateProgress(0);
}

void PlayerLevel::AddExperience(int point) {
    // Sums and the doubled requirement stay at the largest integer instead of wrapping.
    int xp = static_cast<int>(std::clamp<int64_t>(int64_t{GetXPPoint()} + point, 0, MAX_INT));
    int need = GetPassLevelPoint();
    if (xp >= need) {
        int newLevel = NextLevel(GetPlayerLevel());
        if (HomeController::Ins) HomeController::Ins->ShowLevelBonus(newLevel);
        SetPlayerLevel(newLevel);
        CPlayerPrefs::Save();
        SetPassLevelPoint(DoubledRequirement(need));
        xp -= need;
    }
    SetXPPoint(xp);
    if (Ins) Ins->Redraw();
}

void PlayerLevel::UpdateProgress(int point) {
    AddExperience(point);
}

void PlayerLevel::LevelUp() {
    int newLevel = NextLevel(GetPlayerLevel());
    if (HomeController::Ins) HomeController::Ins->ShowLevelBonus(newLevel);
    SetPlayerLevel(newLevel);
    CPlayerPrefs::Save();
    Redraw();
}

float PlayerLevel::BarWidth() {
    int need = GetPassLevelPoint();
    // Half the requirement gives 131.5 of 263. The test keeps a stored requirement of zero from
    // dividing.
    return need > 0 ? static_cast<float>(GetXPPoint()) / static_cast<float>(need) * BAR_WIDTH : 0.0f;
}

void PlayerLevel::Redraw() {
    if (levelTxt) levelTxt->text = std::to_string(GetPlayerLevel());
    // The stored ratio may pass 1 after a level-up with spare experience; the bar stops at its track.
    if (levelProgress) levelProgress->SetSizeDelta({std::min(BarWidth(), BAR_WIDTH), BAR_HEIGHT});
}

}  // namespace game
