#pragma once
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"

namespace engine {
class FieldBinder;
class Text;
class RectTransform;
}  // namespace engine

namespace game {

// The player level badge and the experience rules: merges add experience; reaching the stored
// requirement raises the level by one (at most one per call), doubles the requirement and keeps
// the rest; the level-up bonus opens once the screen is calm.
class PlayerLevel : public engine::Singleton<PlayerLevel> {
public:
    static constexpr float BAR_WIDTH = 263.0f;
    static constexpr float BAR_HEIGHT = 64.0f;

    engine::Ref<engine::Text> levelTxt;
    engine::Ref<engine::RectTransform> levelProgress;

    // Stored level ("player_level", 1), experience ("e_point", 0) and requirement ("pass_level_point", 10),
    // read as at least 1, 0 and 1 (an error line for a value below); level-ups and sums stop at the
    // largest integer.
    static int GetPlayerLevel();
    static void SetPlayerLevel(int level);
    static int GetXPPoint();
    static void SetXPPoint(int point);
    static int GetPassLevelPoint();
    static void SetPassLevelPoint(int point);

    // Adds experience and redraws this badge.
    void UpdateProgress(int point);
    // Raises the level by one and asks for the level-up bonus.
    void LevelUp();
    // The experience rules without a badge; the live badge (if any) is redrawn.
    static void AddExperience(int point);
    // Width of the bar for the stored values (may exceed BAR_WIDTH).
    static float BarWidth();

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Start() override;

private:
    void Redraw();
};

}  // namespace game
