#pragma once
#include <cstdint>

namespace engine {

// A calendar date and time of day.
struct DateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 4;  // 0 = Sunday
};

// The wall clock and the device time zone. Reads the system clock unless a test or the headless
// driver set a manual clock (then time moves only through Set/Advance). Reset by Engine::ResetStatics.
class SystemClock {
public:
    // Current Unix time in whole seconds and in milliseconds.
    static int64_t Now();
    static int64_t NowMilliseconds();
    // Offset of local time from UTC at `unixSeconds`, in seconds (east positive).
    static int UtcOffsetSeconds(int64_t unixSeconds);
    static int UtcOffsetSeconds() { return UtcOffsetSeconds(Now()); }
    // The local date and time of an instant (now when omitted).
    static DateTime ToLocal(int64_t unixSeconds);
    static DateTime LocalTime() { return ToLocal(Now()); }
    // The UTC date and time of an instant.
    static DateTime ToUtc(int64_t unixSeconds);
    // Unix seconds of local midnight that starts the day holding the instant (today when omitted).
    static int64_t LocalMidnight(int64_t unixSeconds);
    static int64_t LocalMidnight() { return LocalMidnight(Now()); }
    // Unix seconds of a UTC civil date and time.
    static int64_t FromUtc(const DateTime& utc);

    // Switches to a manual clock at unixMs (milliseconds) in a zone with a fixed UTC offset.
    static void SetManualMilliseconds(int64_t unixMs, int utcOffsetSeconds);
    static void SetManual(int64_t unixSeconds, int utcOffsetSeconds) {
        SetManualMilliseconds(unixSeconds * 1000, utcOffsetSeconds);
    }
    // Moves a manual clock on (no effect on the system clock).
    static void AdvanceMilliseconds(int64_t ms);
    static void Advance(double seconds) { AdvanceMilliseconds(static_cast<int64_t>(seconds * 1000.0)); }
    // Back to the system clock and the system time zone.
    static void UseSystem();
    static bool isManual();
};

}  // namespace engine
