#pragma once
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/core/Vector3.h"
#include "engine/template/Template.h"

namespace engine {
class FieldBinder;
class Node;
}  // namespace engine

namespace game {

class ParkingPlace;
class Plane;

// The hangar grid: creates and lays out the places and answers which place has an index, which is
// free, which lies under a point, and which planes could merge or take off.
class ParkingManager : public engine::Singleton<ParkingManager> {
public:
    // Half the width and height of the square around a place that counts as "under" a point.
    static constexpr float NEAR_DISTANCE = 0.8f;
    // Distance between neighbouring places in world units.
    static constexpr float SPACING = 1.5f;

    std::vector<engine::Ref<ParkingPlace>> places;
    engine::TemplatePtr placePrefab;

    int PlaceCount() const { return static_cast<int>(places.size()); }
    // Creates "num_of_places" places once, then lays them out.
    void SpawnPlaces();
    // Appends one place (at the origin, scale 1); marks the hangar changed.
    void SpawnNewPlace();
    // Lays the places out: 2 columns (3 from 7 places on), rows from the top, a short last row centred.
    void UpdatePlacePosition();
    // The local position of place `index` among `count` places.
    static engine::Vector3 LayoutPosition(int index, int count);
    // The place with that index; null outside 0..PlaceCount-1.
    ParkingPlace* GetPlace(int index) const;
    // The first empty place in index order, or null.
    ParkingPlace* GetEmptyPlace() const;
    // Up to maxNum empty places in index order.
    std::vector<ParkingPlace*> GetEmptyPlace(int maxNum) const;
    // The first place whose plane has at least that level, or null.
    ParkingPlace* GetFirstPlace(int level) const;
    // The first place within NEAR_DISTANCE of the point in x and y (strict; z ignored), or null.
    ParkingPlace* GetNearestPlace(engine::Vector3 position) const;
    // The first two planes of equal level below the top level, or an empty list.
    std::vector<Plane*> GetMergePlane();
    // Every disjoint pair of such planes, pairs in order (0-1, 2-3, ...).
    std::vector<Plane*> GetAllMergePlane();
    // The node of the first plane on the ground, or null.
    engine::Node* GetCanRunPlane() const;
    // Every box on a place opens AUTO_OPEN_DELAY seconds later.
    void OpenGiftBoxes();

    void DeclareFields(engine::FieldBinder& b);

private:
    std::map<int, Plane*> _planeDict;
    bool _haveSpawn = false;
};

}  // namespace game
