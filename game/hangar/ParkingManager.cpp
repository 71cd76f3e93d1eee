#include "game/hangar/ParkingManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/template/Templates.h"
#include "game/hangar/GiftBox.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/ParkingPlace.h"
#include "game/hangar/Plane.h"
#include "game/hangar/PlaneSprite.h"
#include "game/hangar/Utils.h"

namespace game {

void ParkingManager::DeclareFields(engine::FieldBinder& b) {
    b.Asset("placePrefab", placePrefab);
}

// Later calls return at once, so the place count is read a single time here; further places come
// through SpawnNewPlace.
void ParkingManager::SpawnPlaces() {
    if (_haveSpawn) return;
    _haveSpawn = true;
    int n = Utils::GetNumOfPlaces();
    for (int i = 0; i < n; ++i) SpawnNewPlace();
    UpdatePlacePosition();
}

void ParkingManager::SpawnNewPlace() {
    engine::Node* n = nullptr;
    if (placePrefab) n = engine::Instantiate(placePrefab, node());
    if (!n) n = engine::Node::Create("Place", node());
    n->SetLocalPosition({0, 0, 0});
    n->SetLocalScale(1.0f);
    ParkingPlace* place = n->GetComponent<ParkingPlace>();
    if (!place) place = n->AddComponent<ParkingPlace>();
    places.emplace_back(place);
    HomeController::MarkHangarChanged();
}

// For count 8 there are 3 columns, 3 rows and a remainder of 2. Index 7 is row 2, column 1 of a
// 2-wide row, so x = 1 - 0.5 = 0.5 and y = -0.2 - (2 - 1) = -1.2, giving (0.75, -1.8) after
// SPACING.
engine::Vector3 ParkingManager::LayoutPosition(int index, int count) {
    int n = count >= 7 ? 3 : 2;
    int rows = (count + n - 1) / n;
    int rem = count - n * (count / n);
    int row = index / n;
    int col = index % n;
    // Only a partly filled last row is centred on its own width; with a remainder of 0 it is a
    // full row.
    int c = (row == rows - 1 && rem != 0) ? rem : n;
    float y = -0.2f - (static_cast<float>(row) - static_cast<float>(rows - 1) / 2.0f);
    float x = static_cast<float>(col) - static_cast<float>(c - 1) / 2.0f;
    return {SPACING * x, SPACING * y, 0.0f};
}

void ParkingManager::UpdatePlacePosition() {
    int count = PlaceCount();
    for (int i = 0; i < count; ++i)
        if (places[i]) places[i]->node()->SetLocalPosition(LayoutPosition(i, count));
}

ParkingPlace* ParkingManager::GetPlace(int index) const {
    if (index < 0 || index >= PlaceCount()) return nullptr;
    return places[index].Get();
}

ParkingPlace* ParkingManager::GetEmptyPlace() const {
    for (const auto& p : places)
        if (p && p->IsEmpty()) return p.Get();
    return nullptr;
}

std::vector<ParkingPlace*> ParkingManager::GetEmptyPlace(int maxNum) const {
    std::vector<ParkingPlace*> out;
    for (const auto& p : places) {
        // Testing before the push makes a maxNum of 0 or less return an empty list.
        if (static_cast<int>(out.size()) >= maxNum) break;
        if (p && p->IsEmpty()) out.push_back(p.Get());
    }
    return out;
}

ParkingPlace* ParkingManager::GetFirstPlace(int level) const {
    for (const auto& p : places) {
        if (!p) continue;
        Plane* plane = p->GetPlane();
        if (plane && plane->level >= level) return p.Get();
    }
    return nullptr;
}

ParkingPlace* ParkingManager::GetNearestPlace(engine::Vector3 position) const {
    for (const auto& p : places)
        if (p && Utils::ComparePosition(p->node()->position(), position, NEAR_DISTANCE, NEAR_DISTANCE))
            return p.Get();
    return nullptr;
}

std::vector<Plane*> ParkingManager::GetMergePlane() {
    // Clearing first drops plane pointers kept from an earlier call, which may no longer be valid.
    _planeDict.clear();
    int top = PlaneSprite::PlaneCount();
    for (const auto& p : places) {
        if (!p) continue;
        Plane* plane = p->GetPlane();
        if (!plane || plane->level == top) continue;
        auto it = _planeDict.find(plane->level);
        // The pair completed first wins: levels 3, 5, 5, 3 return the two fives.
        if (it != _planeDict.end()) return {it->second, plane};
        _planeDict[plane->level] = plane;
    }
    return {};
}

std::vector<Plane*> ParkingManager::GetAllMergePlane() {
    _planeDict.clear();
    std::vector<Plane*> out;
    int top = PlaneSprite::PlaneCount();
    for (const auto& p : places) {
        if (!p) continue;
        Plane* plane = p->GetPlane();
        if (!plane || plane->level == top) continue;
        auto it = _planeDict.find(plane->level);
        if (it != _planeDict.end()) {
            out.push_back(it->second);
            out.push_back(plane);
            // Erasing the level lets a third equal plane open a new pair: levels 2, 2, 2 give one
            // pair and leave the last plane out.
            _planeDict.erase(it);
        } else {
            _planeDict[plane->level] = plane;
        }
    }
    return out;
}

engine::Node* ParkingManager::GetCanRunPlane() const {
    for (const auto& p : places) {
        if (!p) continue;
        Plane* plane = p->GetPlane();
        if (plane && !plane->flying) return plane->node();
    }
    return nullptr;
}

void ParkingManager::OpenGiftBoxes() {
    for (const auto& p : places)
        if (p) p->CheckAutoOpenGift();
}

}  // namespace game
