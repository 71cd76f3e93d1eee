#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// Wall-clock helpers over engine::SystemClock.
class TimeUtil {
public:
    // Now as Unix seconds.
    static int64_t Timestamp();
    // Unix seconds of today's local midnight.
    static int64_t TodayStamp();
    // The instant `seconds` after 1970-01-01 00:00 UTC written with a pattern of yyyy, MM, dd,
    // HH, mm, ss (other characters kept); so "mm:ss" of a duration wraps minutes at 60 and
    // "HH:mm:ss" hours at 24. An empty pattern means "yyyy-MM-dd HH:mm:ss".
    static std::string FormatTime(int64_t seconds, std::string_view format = {});
    // "HH:mm:ss" from 3600 seconds up, "mm:ss" below.
    static std::string FormatCountdown(int64_t seconds);
};

}  // namespace game
