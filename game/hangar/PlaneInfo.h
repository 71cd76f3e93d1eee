#pragma once
#include <cstdint>

namespace game {

// One catalogue row: a plane index and the shop's bar values for it.
struct PlaneInfo {
    int32_t Index = 0;
    // Offered in the plane shop.
    bool Visible = false;
    // Shop speed bar: (7 - Utils::GetSpeed(Index)) / 6.
    float Speed = 0.0f;
    // Shop earnings bar: Speed - 0.1.
    float Earnings = 0.0f;
};

}  // namespace game
