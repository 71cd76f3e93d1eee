#pragma once
#include <optional>
#include <vector>

#include "engine/time/SystemClock.h"
#include "framework/json/JToken.h"

namespace client {

// The house-ad hiding schedule: on the days StartDay..EndDay of the week (Monday first, so a
// window may wrap past Sunday) house ads are hidden from StartHour (inclusive) to EndHour
// (exclusive), local time. Days count Sunday = 0 .. Saturday = 6.
class AdShowTime {
public:
    // The Monday-first week order the day window is taken from.
    static constexpr int allWeekDays[7] = {1, 2, 3, 4, 5, 6, 0};

    AdShowTime() = default;
    AdShowTime(int startDay, int endDay, int startHour, int endHour);
    // From the configuration array [[StartDay, EndDay], [StartHour, EndHour]]. A token of another
    // shape, or an entry that is not an integer (days outside 0..6), logs one error and gives an
    // empty schedule, which never hides.
    static AdShowTime FromConfig(const framework::JTokenPtr& adHideTime);

    // False while the local time is inside the hiding window.
    bool IsShow() const { return IsShowAt(engine::SystemClock::LocalTime()); }
    bool IsShowAt(const engine::DateTime& local) const;
    // The days of the window startDay..endDay in week order; empty when either is not a day.
    static std::vector<int> GetWeekDays(int startDay, int endDay);

    // True when built from a usable schedule.
    bool valid() const { return _valid; }

    int StartDay = 0, EndDay = 0, StartHour = 0, EndHour = 0;

private:
    bool _valid = false;
};

}  // namespace client
