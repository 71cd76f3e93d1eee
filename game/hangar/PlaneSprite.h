#pragma once
#include <memory>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/render/Sprite.h"
#include "framework/resources/Atlas.h"

namespace game {

// Which picture of a plane: the side view in the hangar, the top view on the runway.
enum class PlaneType { Side = 0, Up = 1 };

// The two plane atlases of the hangar scene; the side atlas's sprite count is the number of
// plane levels. Loads when created.
class PlaneSprite : public engine::Singleton<PlaneSprite> {
public:
    static constexpr const char* SIDE_ATLAS = "Atlas/SidePlane";
    static constexpr const char* UP_ATLAS = "Atlas/UpPlane";

    std::shared_ptr<framework::Atlas> sidePlane;
    std::shared_ptr<framework::Atlas> upPlane;
    // Sprites in the side atlas (0 when it is missing).
    int MaxPlaneCount = 0;

    // "plane" or "planetop" followed by the index with at least two digits; "" for another type.
    static std::string SpriteName(int index, PlaneType type);
    // The sprite of that index and view; null when the atlas or the name is missing.
    engine::SpritePtr GetSpriteByIndex(int index, PlaneType type) const;
    // The live instance's MaxPlaneCount, 0 without one.
    static int PlaneCount() { return Ins ? Ins->MaxPlaneCount : 0; }

protected:
    void Awake() override;
};

}  // namespace game
