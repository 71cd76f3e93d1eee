#include "game/rewards/RewardConfig.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/text/NumberFormat.h"
#include "framework/json/JToken.h"
#include "framework/security/PlayerPrefsAES.h"
#include "game/hangar/GameData.h"

namespace game {

namespace {

bool ConfigNumber(const char* key, double& out) {
    framework::JTokenPtr v = GameData::GetConfig(key);
    if (!v || !v->IsNumber()) return false;
    out = v->AsDouble();
    return out >= 0.0;
}

}  // namespace

int32_t RewardConfig::RewardedVideoAmount() {
    double v = 0.0;
    if (!ConfigNumber("rewardedVideoAmount", v) || v > 1e6) return DEFAULT_REWARDED_VIDEO_AMOUNT;
    return static_cast<int32_t>(v);
}

float RewardConfig::OfflineEarningRate() {
    double v = 0.0;
    if (!ConfigNumber("offlineEarningRate", v) || v > 1e6) return DEFAULT_OFFLINE_EARNING_RATE;
    return static_cast<float>(v);
}

int64_t RewardConfig::ReadAesTime(std::string_view key, bool quiet) {
    std::string text = framework::PlayerPrefsAES::GetString(key, "");
    if (text.empty()) return 0;
    int64_t v = 0;
    if (!engine::NumberFormat::TryParseInt64(text, v)) {
        if (!quiet)
            engine::Log::Error("[RewardConfig] stored \"" + std::string(key) +
                               "\" is not a whole number; read as 0");
        return 0;
    }
    return v;
}

}  // namespace game
