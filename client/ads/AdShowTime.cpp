#include "client/ads/AdShowTime.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"

namespace client {

namespace {

int WeekPosition(int day) {
    const int* end = std::end(AdShowTime::allWeekDays);
    const int* it = std::find(std::begin(AdShowTime::allWeekDays), end, day);
    return it == end ? -1 : static_cast<int>(it - std::begin(AdShowTime::allWeekDays));
}

// The integer pair of a two-element array, or none.
std::optional<std::pair<int, int>> IntPair(const framework::JTokenPtr& t) {
    if (!t || !t->IsArray() || t->Count() < 2) return std::nullopt;
    framework::JTokenPtr a = (*t)[0], b = (*t)[1];
    if (!a || !b || !a->IsNumber() || !b->IsNumber()) return std::nullopt;
    std::optional<int> x = a->GetInt(), y = b->GetInt();
    if (!x || !y) return std::nullopt;
    return std::pair{*x, *y};
}

}  // namespace

AdShowTime::AdShowTime(int startDay, int endDay, int startHour, int endHour)
    : StartDay(startDay),
      EndDay(endDay),
      StartHour(startHour),
      EndHour(endHour),
      _valid(WeekPosition(startDay) >= 0 && WeekPosition(endDay) >= 0) {}

AdShowTime AdShowTime::FromConfig(const framework::JTokenPtr& adHideTime) {
    std::optional<std::pair<int, int>> days, hours;
    if (adHideTime && adHideTime->IsArray() && adHideTime->Count() >= 2) {
        days = IntPair((*adHideTime)[0]);
        hours = IntPair((*adHideTime)[1]);
    }
    if (!days || !hours || WeekPosition(days->first) < 0 || WeekPosition(days->second) < 0) {
        engine::Log::Error("[AdShowTime] AdHideTime is not [[StartDay, EndDay], [StartHour, EndHour]]: " +
                           (adHideTime ? adHideTime->ToString() : std::string("null")));
        return {};
    }
    return AdShowTime(days->first, days->second, hours->first, hours->second);
}

std::vector<int> AdShowTime::GetWeekDays(int startDay, int endDay) {
    const int start = WeekPosition(startDay), end = WeekPosition(endDay);
    std::vector<int> days;
    if (start < 0 || end < 0) return days;
    if (end < start) {
        // Wraps past Sunday: Monday..end, then start..Sunday.
        for (int i = 0; i <= end; ++i) days.push_back(allWeekDays[i]);
        for (int i = start; i < 7; ++i) days.push_back(allWeekDays[i]);
    } else {
        for (int i = start; i <= end; ++i) days.push_back(allWeekDays[i]);
    }
    return days;
}

bool AdShowTime::IsShowAt(const engine::DateTime& local) const {
    if (!_valid) return true;
    const std::vector<int> weekDays = GetWeekDays(StartDay, EndDay);
    const bool today = std::find(weekDays.begin(), weekDays.end(), local.dayOfWeek) != weekDays.end();
    return !(today && StartHour <= local.hour && local.hour < EndHour);
}

}  // namespace client
