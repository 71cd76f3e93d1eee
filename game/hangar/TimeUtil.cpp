#include "game/hangar/TimeUtil.h"

#include <cstdio>

#include "engine/time/SystemClock.h"

namespace game {

int64_t TimeUtil::Timestamp() {
    return engine::SystemClock::Now();
}

int64_t TimeUtil::TodayStamp() {
    return engine::SystemClock::LocalMidnight();
}

std::string TimeUtil::FormatTime(int64_t seconds, std::string_view format) {
    if (format.empty()) format = "yyyy-MM-dd HH:mm:ss";
    engine::DateTime t = engine::SystemClock::ToUtc(seconds);
    std::string out;
    auto put = [&out](int value, int width) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*d", width, value);
        out += buf;
    };
    size_t i = 0;
    while (i < format.size()) {
        auto run = [&](std::string_view token) { return format.substr(i, token.size()) == token; };
        if (run("yyyy")) {
            put(t.year, 4);
            i += 4;
        } else if (run("MM")) {
            put(t.month, 2);
            i += 2;
        } else if (run("dd")) {
            put(t.day, 2);
            i += 2;
        } else if (run("HH")) {
            put(t.hour, 2);
            i += 2;
        } else if (run("mm")) {
            put(t.minute, 2);
            i += 2;
        } else if (run("ss")) {
            put(t.second, 2);
            i += 2;
        } else {
            out += format[i++];
        }
    }
    return out;
}

std::string TimeUtil::FormatCountdown(int64_t seconds) {
    // 3599 gives "59:59", 3725 gives "01:02:05".
    return FormatTime(seconds, seconds >= 3600 ? "HH:mm:ss" : "mm:ss");
}

}  // namespace game
