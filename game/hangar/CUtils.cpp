#include "game/hangar/CUtils.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "engine/time/SystemClock.h"
#include "game/hangar/CPlayerPrefs.h"

namespace game {

double CUtils::CurrentTime() {
    int64_t ms = engine::SystemClock::NowMilliseconds();
    int offset = engine::SystemClock::UtcOffsetSeconds(ms / 1000);
    // The offset is in whole seconds: 1500 ms at an offset of 3600 gives 3601.5.
    return static_cast<double>(ms) / 1000.0 + offset;
}

void CUtils::SetActionTime(const std::string& action) {
    engine::PlayerPrefs::SetString(action + "_time", CPlayerPrefs::DoubleToString(CurrentTime()));
}

double CUtils::GetActionTime(const std::string& action) {
    std::string text = engine::PlayerPrefs::GetString(action + "_time", CPlayerPrefs::DoubleToString(0.0));
    double value = 0.0;
    if (!engine::NumberFormat::TryParseDouble(text, value)) {
        engine::Log::Error("[CUtils] stored \"" + action + "_time\" is not a number; read as never");
        return 0.0;
    }
    return value;
}

double CUtils::GetActionDeltaTime(const std::string& action) {
    double t = GetActionTime(action);
    // GetActionTime returns 0 for absent or unreadable text, so 0 means no moment here.
    if (t == 0.0) return 0.0;
    return CurrentTime() - t;
}

}  // namespace game
