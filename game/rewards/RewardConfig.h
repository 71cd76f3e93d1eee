#pragma once
#include <cstdint>
#include <string_view>

namespace game {

// Reward numbers of the game configuration ("Config") and the stored timestamps the boosters and
// free-video buttons keep. Main thread only.
class RewardConfig {
public:
    static constexpr int32_t DEFAULT_REWARDED_VIDEO_AMOUNT = 10;
    static constexpr float DEFAULT_OFFLINE_EARNING_RATE = 10.0f;

    // Diamonds one free video pays ("rewardedVideoAmount"); a missing, non-numeric or negative
    // value gives the default.
    static int32_t RewardedVideoAmount();
    // Percentage of the runway's rate paid while away ("offlineEarningRate"); a missing,
    // non-numeric or negative value gives the default.
    static float OfflineEarningRate();

    // A timestamp kept in the AES store under key: 0 when absent; a stored text that is not a
    // whole number reads as 0 with one error line naming the key (none when quiet).
    static int64_t ReadAesTime(std::string_view key, bool quiet = false);
};

}  // namespace game
