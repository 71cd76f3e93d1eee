#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ads/AdShowTime.h"
#include "engine/core/Log.h"
#include "engine/time/SystemClock.h"

namespace {

using client::AdShowTime;

enum Day { Sun, Mon, Tue, Wed, Thu, Fri, Sat };

engine::DateTime At(int dayOfWeek, int hour) {
    engine::DateTime t;
    t.dayOfWeek = dayOfWeek;
    t.hour = hour;
    return t;
}

AdShowTime Schedule(const std::string& json) {
    return AdShowTime::FromConfig(framework::JToken::Parse(json));
}

TEST(AdShowTime, HidesInsideTheDayWindowAndHours) {
    struct Case {
        const char* json;
        int day, hour;
        bool show;
    } cases[] = {
        // Monday to Friday, 09:00 to 17:59.
        {"[[1,5],[9,18]]", Wed, 9, false},
        {"[[1,5],[9,18]]", Wed, 18, true},
        {"[[1,5],[9,18]]", Wed, 8, true},
        {"[[1,5],[9,18]]", Mon, 17, false},
        {"[[1,5],[9,18]]", Fri, 12, false},
        {"[[1,5],[9,18]]", Sat, 10, true},
        {"[[1,5],[9,18]]", Sun, 10, true},
        // Friday to Monday wraps past Sunday, all day.
        {"[[5,1],[0,24]]", Fri, 0, false},
        {"[[5,1],[0,24]]", Sat, 12, false},
        {"[[5,1],[0,24]]", Sun, 23, false},
        {"[[5,1],[0,24]]", Mon, 5, false},
        {"[[5,1],[0,24]]", Tue, 12, true},
        {"[[5,1],[0,24]]", Thu, 23, true},
        // Sunday to Tuesday: Sunday sits last in the week, so this wraps too.
        {"[[0,2],[8,20]]", Sun, 8, false},
        {"[[0,2],[8,20]]", Mon, 19, false},
        {"[[0,2],[8,20]]", Tue, 19, false},
        {"[[0,2],[8,20]]", Sun, 20, true},
        {"[[0,2],[8,20]]", Mon, 7, true},
        {"[[0,2],[8,20]]", Wed, 10, true},
        {"[[0,2],[8,20]]", Sat, 10, true},
        // Equal start and end day: that one day only.
        {"[[3,3],[0,24]]", Wed, 0, false},
        {"[[3,3],[0,24]]", Tue, 12, true},
        {"[[3,3],[0,24]]", Thu, 12, true},
        // Empty hour range never hides.
        {"[[1,5],[10,10]]", Wed, 10, true},
    };
    for (const Case& c : cases) {
        AdShowTime s = Schedule(c.json);
        ASSERT_TRUE(s.valid()) << c.json;
        EXPECT_EQ(s.IsShowAt(At(c.day, c.hour)), c.show) << c.json << " day " << c.day << " hour " << c.hour;
    }
}

TEST(AdShowTime, WeekDaysFollowTheMondayFirstOrder) {
    struct Case {
        int start, end;
        std::vector<int> days;
    } cases[] = {
        {1, 5, {1, 2, 3, 4, 5}},
        {5, 1, {1, 5, 6, 0}},
        {0, 2, {1, 2, 0}},
        {3, 3, {3}},
        {6, 0, {6, 0}},
        {0, 1, {1, 0}},
        {1, 0, {1, 2, 3, 4, 5, 6, 0}},
        {7, 2, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdShowTime::GetWeekDays(c.start, c.end), c.days) << c.start << ".." << c.end;
}

TEST(AdShowTime, IsShowReadsTheLocalClock) {
    // Wednesday 2027-01-06 09:30 at UTC+2 is 07:30 UTC.
    engine::DateTime utc;
    utc.year = 2027, utc.month = 1, utc.day = 6, utc.hour = 7, utc.minute = 30;
    engine::SystemClock::SetManual(engine::SystemClock::FromUtc(utc), 2 * 3600);
    EXPECT_FALSE(Schedule("[[1,5],[9,18]]").IsShow());
    EXPECT_TRUE(Schedule("[[1,5],[10,18]]").IsShow()) << "09:30 local is before 10:00";
    engine::SystemClock::UseSystem();
}

TEST(AdShowTime, MalformedScheduleNeverHidesAndLogsOnce) {
    std::vector<framework::JTokenPtr> bad = {framework::JToken::Create(5),
                                             framework::JToken::Create(std::string("[[1,5],[9,18]]"))};
    for (const char* json : {"{}", "[]", "[[1,5]]", "[1,5,9,18]", "[[1,\"a\"],[9,18]]", "[[1,5],[9]]",
                             "[[1,5],null]", "[[1,7],[9,18]]", "[[-1,5],[9,18]]", "[[1,5],[true,18]]"})
        bad.push_back(framework::JToken::Parse(json));
    for (const framework::JTokenPtr& token : bad) {
        const std::string json = token->ToString();
        engine::LogCapture log;
        AdShowTime s = AdShowTime::FromConfig(token);
        EXPECT_FALSE(s.valid()) << json;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << json;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AdHideTime")) << json;
        for (int day = Sun; day <= Sat; ++day)
            for (int hour : {0, 9, 12, 23}) EXPECT_TRUE(s.IsShowAt(At(day, hour))) << json;
    }
    engine::LogCapture log;
    EXPECT_FALSE(AdShowTime::FromConfig(nullptr).valid());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "a missing array is an error too";
}

}  // namespace
