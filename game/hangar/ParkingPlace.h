#pragma once
#include "engine/core/Component.h"

namespace engine {
class Node;
}

namespace game {

class Plane;
class GiftBox;

// One hangar place. Its content is the first child tagged "Plane" or "Box" that is not being
// destroyed (its decoration children carry other tags); its index is its sibling position under
// the manager.
class ParkingPlace : public engine::Component {
public:
    // The plane or box on the place, or null.
    engine::Node* Content() const;
    // True when the place holds neither a plane nor a box.
    bool IsEmpty() const { return Content() == nullptr; }
    // The plane on the place, or null (also when it holds a box).
    Plane* GetPlane() const;
    // The box on the place, or null.
    GiftBox* GetBox() const;
    // When the place holds a box, schedules its opening 3 s later.
    void CheckAutoOpenGift();
    // Position among the manager's children (the saved hangar's parkingIndex).
    int GetPlaceIndex() const;
};

}  // namespace game
