#include "game/hangar/RunSlotManager.h"

#include <algorithm>

#include "engine/animator/Animator.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/template/Templates.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/UIAssets.h"
#include "game/hangar/Const.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/ParkingManager.h"
#include "game/hangar/RunSlot.h"
#include "game/hangar/Utils.h"

namespace game {

void RunSlotManager::DeclareFields(engine::FieldBinder& b) {
    b.Asset("slotPrefab", slotPrefab);
    b.Bind("goal", goal);
    b.Bind("goalAnimator", goalAnimator);
    std::vector<std::string> paths;
    b.Value("goalSprites", paths);
    for (const std::string& p : paths) goalSprites.push_back(engine::UIAssets::LoadSprite(p));
}

int RunSlotManager::ClampLevel(int level) {
    // Keeps a stored airline level usable as an index into the percent table, whatever its value.
    return std::clamp(level, 0, static_cast<int>(Const::AirlineIncreasePercent.size()) - 1);
}

void RunSlotManager::InitSlots() {
    // A second run would add another set of lanes and reset the rate to zero.
    if (_haveInit) return;
    _haveInit = true;
    SetEarningPerSec(engine::decimal(0));
    // There are as many lanes as hangar places.
    int n = ParkingManager::Ins ? ParkingManager::Ins->PlaceCount() : 0;
    for (int i = 0; i < n; ++i) SpawnASlot();
    UpdatePosition();
    UpdateStartGoal();
}

void RunSlotManager::SpawnASlot() {
    engine::Node* n = slotPrefab ? engine::Instantiate(slotPrefab, node()) : nullptr;
    if (!n) n = engine::Node::Create("Lane", node());
    n->SetLocalPosition({0, 0, 0});
    n->SetLocalScale(1.0f);
    RunSlot* slot = n->GetComponent<RunSlot>();
    if (!slot) slot = n->AddComponent<RunSlot>();
    listSlot.emplace_back(slot);
}

void RunSlotManager::UpdatePosition() {
    int n = static_cast<int>(listSlot.size());
    // Lanes are centred on the node: three sit at -1, 0 and 1 times the spacing, two at -0.5 and
    // 0.5.
    for (int i = 0; i < n; ++i)
        if (listSlot[i])
            listSlot[i]->node()->SetLocalPosition(
                {0.0f, (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * LANE_SPACING, 0.0f});
}

void RunSlotManager::UpdateState() {
    int level = ClampLevel(Utils::GetUnlockedAirlineLevel());
    // Lanes are not tied to particular planes: the first numRun of them show as full, so with 2
    // flying, lanes 0 and 1 are full.
    for (size_t i = 0; i < listSlot.size(); ++i)
        if (listSlot[i]) listSlot[i]->Show(static_cast<int>(i) < numRun, level);
}

void RunSlotManager::UpdateStartGoal() {
    UpdateState();
    int level = ClampLevel(Utils::GetUnlockedAirlineLevel());
    if (goal && level < static_cast<int>(goalSprites.size()) && goalSprites[level])
        goal->sprite = goalSprites[level];
    UpdateEarningSpeedText();
}

void RunSlotManager::RunAPlane(const engine::decimal& earning) {
    if (IsFull()) return;
    _earningPerSec += earning;
    UpdateEarningSpeedText();
    ++numRun;
    UpdateState();
}

// Must get the same earnings that were passed to RunAPlane, or the rate drifts from the planes in
// flight.
void RunSlotManager::StopAPlane(const engine::decimal& earning) {
    if (numRun <= 0) return;
    _earningPerSec -= earning;
    // The rate shown to the player must not drop below zero.
    if (_earningPerSec < engine::decimal(0)) _earningPerSec = engine::decimal(0);
    UpdateEarningSpeedText();
    --numRun;
    UpdateState();
}

void RunSlotManager::SetEarningPerSec(const engine::decimal& value) {
    _earningPerSec = value;
    UpdateEarningSpeedText();
}

void RunSlotManager::ShowGoalAnimation() {
    if (goalAnimator) goalAnimator->Play("ReachToGoal");
    if (HomeController::Ins && goal) HomeController::Ins->ShowCoinEffect(goal->node()->position(), false);
}

engine::decimal RunSlotManager::ShownRate() const {
    float s = Utils::IsSpeedX2() ? 2.0f : 1.0f;
    float r = HomeController::IsFiveRate ? 5.0f : 1.0f;
    // Double speed and the five-fold rate multiply: a sum of 100 with both active and an airline
    // factor of 1 shows as 1000.
    float f = s * Const::AirlineIncreasePercent[ClampLevel(Utils::GetUnlockedAirlineLevel())] * r;
    return _earningPerSec * engine::decimal::FromFloat(f);
}

void RunSlotManager::UpdateEarningSpeedText() {
    if (HomeController::Ins && HomeController::Ins->earningPerSecTxt)
        Utils::FormatCoin(HomeController::Ins->earningPerSecTxt.Get(), ShownRate(), 2, "/s", true);
}

void RunSlotManager::FixedUpdate() {
    bool now = Utils::IsSpeedX2();
    if (now == hasSpeedX2) return;
    UpdateEarningSpeedText();
    hasSpeedX2 = now;
    MusicType m = now ? MusicType::SpeedX2 : MusicType::MainMusic;
    HangarPresentation& presentation = HangarSeams::Of(*this).Presentation();
    if (!presentation.IsMusicPlaying(m)) presentation.PlayMusic(m);
}

}  // namespace game
