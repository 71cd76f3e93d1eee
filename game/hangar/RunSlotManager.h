#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/decimal/decimal.h"
#include "engine/render/Sprite.h"
#include "engine/template/Template.h"

namespace engine {
class FieldBinder;
class SpriteRenderer;
class Animator;
}  // namespace engine

namespace game {

class RunSlot;

// The runway: one lane per hangar place, the count of flying planes, the summed earnings per
// second of the flying planes and the rate shown on the hangar screen. Its own position is the
// take-off zone; its first child is the track's start point.
class RunSlotManager : public engine::Singleton<RunSlotManager> {
public:
    static constexpr float LANE_SPACING = 0.55f;

    engine::TemplatePtr slotPrefab;
    std::vector<engine::Ref<RunSlot>> listSlot;
    int numRun = 0;
    engine::Ref<engine::SpriteRenderer> goal;
    engine::Ref<engine::Animator> goalAnimator;
    std::vector<engine::SpritePtr> goalSprites;
    bool hasSpeedX2 = false;

    // Creates one lane per hangar place once, lays them out, shows the runway level.
    void InitSlots();
    // Appends one lane.
    void SpawnASlot();
    // Lane i of n at (0, (i - (n-1)/2) * 0.55): a column centred on the manager.
    void UpdatePosition();
    // Lanes, goal look and rate text for the current runway level.
    void UpdateStartGoal();
    // Lane i shows full when i < numRun; arrows tinted for the runway level.
    void UpdateState();
    // Every lane taken.
    bool IsFull() const { return numRun >= static_cast<int>(listSlot.size()); }
    // A plane takes off: rate up, one lane taken (nothing when full).
    void RunAPlane(const engine::decimal& earning);
    // A plane leaves: rate down (never below 0), one lane freed (nothing when none flies).
    void StopAPlane(const engine::decimal& earning);
    // The goal's "ReachToGoal" animation and a coin burst at the goal.
    void ShowGoalAnimation();
    // Writes the shown rate with "/s" into the hangar's label.
    void UpdateEarningSpeedText();
    // earningPerSec x (2 under speed x2) x runway factor x (5 under the five-times rate).
    engine::decimal ShownRate() const;
    const engine::decimal& EarningPerSec() const { return _earningPerSec; }
    void SetEarningPerSec(const engine::decimal& value);
    // A runway level clamped to the tables' range.
    static int ClampLevel(int level);

    void DeclareFields(engine::FieldBinder& b);

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::FixedUpdate; }
    void FixedUpdate() override;

private:
    engine::decimal _earningPerSec;
    bool _haveInit = false;
};

}  // namespace game
