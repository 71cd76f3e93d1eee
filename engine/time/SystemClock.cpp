/*
 * Reads the wall clock as Unix time and converts between instants and calendar fields with integer
 * arithmetic. One shared state can replace both the system time and the zone with fixed values;
 * the time and offset queries test it first, so the local conversions built on them follow it too.
 */
#include "engine/time/SystemClock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

struct ManualState {
    bool manual = false;
    int64_t ms = 0;
    int offset = 0;
};

ManualState& State() {
    static ManualState state;
    return state;
}

// Rounds towards negative infinity for instants before 1970: second -1 falls on day -1, at
// 23:59:59, not on day 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last; 1970-01-01 becomes y 1969, doy
    // 306, doe 135080, and the result is 0.
    y -= m <= 2;
    int64_t era = FloorDiv(y, 400);
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

DateTime CivilFromSeconds(int64_t s) {
    int64_t days = FloorDiv(s, 86400);
    int64_t rem = s - days * 86400;
    int64_t z = days + 719468;
    int64_t era = FloorDiv(z, 146097);
    int64_t doe = z - era * 146097;
    // Takes the leap days out of the day count before dividing, so yoe stays within 0 to 399.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    DateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    // days % 7 can be as low as -6; adding 11 keeps the sum positive.
    t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return t;
}

}  // namespace

int64_t SystemClock::NowMilliseconds() {
    if (State().manual) return State().ms;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::Now() {
    return FloorDiv(NowMilliseconds(), 1000);
}

int SystemClock::UtcOffsetSeconds(int64_t unixSeconds) {
    if (State().manual) return State().offset;
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

DateTime SystemClock::ToUtc(int64_t unixSeconds) {
    return CivilFromSeconds(unixSeconds);
}

DateTime SystemClock::ToLocal(int64_t unixSeconds) {
    return CivilFromSeconds(unixSeconds + UtcOffsetSeconds(unixSeconds));
}

int64_t SystemClock::FromUtc(const DateTime& utc) {
    return DaysFromCivil(utc.year, utc.month, utc.day) * 86400 + utc.hour * 3600 + utc.minute * 60 +
           utc.second;
}

int64_t SystemClock::LocalMidnight(int64_t unixSeconds) {
    int64_t local = unixSeconds + UtcOffsetSeconds(unixSeconds);
    int64_t midnightLocal = FloorDiv(local, 86400) * 86400;
    // The offset at midnight may differ from the one now (daylight saving changes).
    int64_t guess = midnightLocal - UtcOffsetSeconds(unixSeconds);
    // Where the offset went from 3600 to 7200 at 02:00, a noon query first guesses an hour early;
    // the offset there is 3600, which gives the true midnight.
    return midnightLocal - UtcOffsetSeconds(guess);
}

void SystemClock::SetManualMilliseconds(int64_t unixMs, int utcOffsetSeconds) {
    State() = {true, unixMs, utcOffsetSeconds};
}

void SystemClock::AdvanceMilliseconds(int64_t ms) {
    if (State().manual) State().ms += ms;
}

void SystemClock::UseSystem() {
    State() = {};
}

bool SystemClock::isManual() {
    return State().manual;
}

}  // namespace engine
