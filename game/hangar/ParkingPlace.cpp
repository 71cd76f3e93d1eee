#include "game/hangar/ParkingPlace.h"

#include "engine/core/Node.h"
#include "game/hangar/GiftBox.h"
#include "game/hangar/Plane.h"

namespace game {

engine::Node* ParkingPlace::Content() const {
    for (size_t i = 0; i < node()->childCount(); ++i) {
        engine::Node* c = node()->GetChild(i);
        // Without this skip, a plane already marked for removal would still make its place look
        // occupied.
        if (c->IsDestroying()) continue;
        if (c->CompareTag("Plane") || c->CompareTag("Box")) return c;
    }
    return nullptr;
}

Plane* ParkingPlace::GetPlane() const {
    engine::Node* c = Content();
    return c && c->CompareTag("Plane") ? c->GetComponent<Plane>() : nullptr;
}

GiftBox* ParkingPlace::GetBox() const {
    engine::Node* c = Content();
    return c && c->CompareTag("Box") ? c->GetComponent<GiftBox>() : nullptr;
}

void ParkingPlace::CheckAutoOpenGift() {
    if (GiftBox* box = GetBox()) box->StartAutoOpen();
}

int ParkingPlace::GetPlaceIndex() const {
    return node()->GetSiblingIndex();
}

}  // namespace game
