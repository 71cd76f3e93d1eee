/*
 * Loads the side and top atlases once at creation and finds plane sprites in them by a name built
 * from view and index.
 */
#include "game/hangar/PlaneSprite.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "framework/resources/UResources.h"

namespace game {

void PlaneSprite::Awake() {
    sidePlane = framework::UResources::Load<framework::Atlas>(SIDE_ATLAS);
    upPlane = framework::UResources::Load<framework::Atlas>(UP_ATLAS);
    if (!sidePlane) engine::Log::Error(std::string("plane atlas missing: ") + SIDE_ATLAS);
    if (!upPlane) engine::Log::Error(std::string("plane atlas missing: ") + UP_ATLAS);
    // Plane::OnPointerUp uses this count as the highest level, so without the side atlas no drop
    // can merge.
    MaxPlaneCount = sidePlane ? sidePlane->SpriteCount() : 0;
}

std::string PlaneSprite::SpriteName(int index, PlaneType type) {
    const char* prefix = type == PlaneType::Side ? "plane" : type == PlaneType::Up ? "planetop" : nullptr;
    if (!prefix) return {};
    char digits[16];
    // Short indices are padded and long ones kept: 5 gives plane05, 12 gives plane12, 100 gives
    // plane100.
    std::snprintf(digits, sizeof digits, "%02d", index);
    return prefix + std::string(digits);
}

engine::SpritePtr PlaneSprite::GetSpriteByIndex(int index, PlaneType type) const {
    const auto& atlas = type == PlaneType::Side ? sidePlane : type == PlaneType::Up ? upPlane : nullptr;
    if (!atlas) return nullptr;
    return atlas->GetSprite(SpriteName(index, type));
}

}  // namespace game
