#pragma once
#include <cstdint>

#include "engine/render/Sprite.h"

namespace game {

// One row of the airline tab: a runway or discount level and whether it is owned, buyable or locked.
struct AirlineInfo {
    enum Unlock : int32_t { Owned = 0, Buyable = 1, Locked = 2 };

    // True: a runway level (raises runway earnings); false: a discount level (lowers coin prices).
    bool IsCoinBuff = true;
    int32_t UnlockType = Locked;
    // 1..8.
    int32_t Level = 1;
    // Ruby price: Const::AirlineLevelPrices[Level].
    int32_t Cost = 0;
    // Percent shown, rounded half to even.
    int32_t IncreaseVal = 0;
    engine::SpritePtr Sprite;
};

}  // namespace game
