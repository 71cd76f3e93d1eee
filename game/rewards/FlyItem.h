#pragma once
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/core/Vector3.h"
#include "engine/template/Template.h"
#include "engine/time/Routine.h"

namespace engine {
class FieldBinder;
class Node;
}  // namespace engine

namespace game {

// Diamonds flying from a world point to the diamond counter: after 0.2 s, 5 to 7 rounds 0.05 s
// apart of 2 to 4 diamonds each, every one on a one-second curved flight.
class FlyItem : public engine::Singleton<FlyItem> {
public:
    static constexpr const char* DIAMOND_TEMPLATE = "UI/DiamondPrefab";
    static constexpr float FLIGHT_SPEED = 2.5f;

    // The diamond counter (a UI node: its centre is taken through the camera into the world).
    engine::Ref<engine::Node> diamondTarget;

    void FlyDiamond(engine::Vector3 origin);
    engine::Routine FlyDiamondIEnum(engine::Vector3 origin);
    // Diamonds made since the screen started (each destroys itself when it lands).
    int diamondsMade() const { return _made; }

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;

private:
    engine::Vector3 TargetPosition() const;

    engine::TemplatePtr _diamondTemplate;
    int _made = 0;
};

}  // namespace game
