#pragma once
#include <array>
#include <cstdint>

namespace game {

// Fixed economy tables, indexed from 0.
struct Const {
    // Ruby price of each runway (airline) level.
    static constexpr std::array<int32_t, 9> AirlineLevelPrices = {0,    100,  200,  400, 800,
                                                                  1600, 2500, 3500, 5000};
    // Earnings factor of each runway level.
    static constexpr std::array<float, 9> AirlineIncreasePercent = {1.0f, 1.05f, 1.1f, 1.2f, 1.4f,
                                                                    1.7f, 2.0f,  2.5f, 3.0f};
    // Price discount of each discount level.
    static constexpr std::array<float, 9> DisPercent = {0.0f,  0.05f, 0.10f, 0.15f, 0.20f,
                                                        0.25f, 0.35f, 0.45f, 0.60f};
    // Player levels whose level-up bonus adds a hangar place and a runway lane.
    static constexpr std::array<int32_t, 8> AddParkLevel = {2, 3, 4, 6, 8, 12, 15, 18};
};

}  // namespace game
