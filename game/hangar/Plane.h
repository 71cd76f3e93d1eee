#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/decimal/decimal.h"
#include "engine/template/Template.h"

namespace engine {
class FieldBinder;
class SpriteRenderer;
class Animator;
}  // namespace engine

namespace game {

class ParkingPlace;
class FlyPlane;

// A plane on a hangar place: dragged with the finger, dropped to merge, swap, move, take off or be
// sold; tapped while flying to call it back. While flying it stays on its place, half transparent,
// and a FlyPlane copy goes round the track.
class Plane : public engine::Component {
public:
    // Drawing order while held and while standing.
    static constexpr int HELD_ORDER = 10;
    static constexpr int REST_ORDER = 2;
    static constexpr float MERGE_DELAY = 0.5f;
    static constexpr float AUTO_MERGE_DELAY = 0.7f;

    int level = 1;
    engine::decimal earnings;
    float speed = 6.0f;
    std::vector<engine::Ref<engine::SpriteRenderer>> sprites;
    engine::Ref<engine::Animator> anim;
    bool flying = false;
    engine::Ref<ParkingPlace> parkingPlace;
    engine::TemplatePtr flyPlanePrefab;

    // Configures the plane for a 0-based index (level, earnings, lap time, side sprites); marks the
    // hangar changed.
    void SetPlane(int index);
    // Raises the level by add after a 0.3 s shake.
    void UpgradeLevel(int add);
    // Merges with plane2 (this one was dropped on it, or is the first of an automatic pair).
    void Merge(Plane* plane2, bool autoMerge);
    // 5 % chance to offer a free upgrade of a freshly merged plane.
    void PromoteLevel(Plane* plane);
    // Sells for half the current price of its index.
    void DismantlePlane();
    // Re-parents to newPlace and slides there at 3 x speed units per second.
    void MoveToPlace(ParkingPlace* newPlace);
    // Takes off now.
    void StartFly();
    // Takes off `time` seconds later, unless it is flying or merging by then.
    void StartFlyInSecond(float time);
    // A staggered take-off is scheduled and has not come yet (the saved hangar counts it as flying).
    bool takeOffPending() const { return _takeOffPending; }
    // Creates the flying copy (top view).
    FlyPlane* SpawnAPlane();
    // The copy has landed: opaque and on the ground.
    void OnCompleteReturn();
    // Pays one lap.
    void FinishRound();
    engine::decimal GetEarningPerSecond() const { return earnings; }

    bool isMerging() const { return _isMerging; }
    FlyPlane* flyPlane() const { return _flyPlane.Get(); }

    void DeclareFields(engine::FieldBinder& b);

protected:
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerDrag(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

private:
    void SetSortingOrder(int order);
    void SnapBack();
    void SetAlpha(float alpha);
    void SetSpritesVisible(bool visible);
    // Ends this plane's flight at once (merge): rate down, copy removed.
    void StopFlyingNow();

    engine::Ref<FlyPlane> _flyPlane;
    bool _isMerging = false;
    bool _takeOffPending = false;
};

}  // namespace game
