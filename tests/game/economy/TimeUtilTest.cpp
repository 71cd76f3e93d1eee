#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/time/SystemClock.h"
#include "game/hangar/TimeUtil.h"

using engine::SystemClock;
using game::TimeUtil;

namespace {

class TimeUtilTest : public ::testing::Test {
protected:
    // The manual clock is static and would otherwise stay in force for later tests.
    void TearDown() override { SystemClock::UseSystem(); }
};

TEST_F(TimeUtilTest, TodayIsTheDeviceZonesMidnightAndTurnsOverAtIt) {
    struct Case {
        int offset;           // device zone, seconds east of UTC
        int64_t midnightUtc;  // Unix seconds of one local midnight in that zone
    };
    const Case cases[] = {
        {8 * 3600, 1699977600},   // 2023-11-15 00:00 at UTC+8 = 11-14 16:00 UTC
        {-5 * 3600, 1700024400},  // 2023-11-15 00:00 at UTC-5 = 11-15 05:00 UTC
        {0, 1700006400},          // 2023-11-15 00:00 UTC
    };
    for (const Case& c : cases) {
        int64_t next = c.midnightUtc + 86400;
        // 23:59 local on the day that starts at midnightUtc.
        SystemClock::SetManual(next - 60, c.offset);
        EXPECT_EQ(TimeUtil::Timestamp(), next - 60) << c.offset;
        EXPECT_EQ(TimeUtil::TodayStamp(), c.midnightUtc) << c.offset;
        SystemClock::Advance(59);
        EXPECT_EQ(TimeUtil::TodayStamp(), c.midnightUtc) << c.offset;
        SystemClock::Advance(1);
        EXPECT_EQ(TimeUtil::TodayStamp(), next) << c.offset;
        EXPECT_EQ(TimeUtil::Timestamp(), next) << c.offset;
    }
}

TEST_F(TimeUtilTest, FormatsUtcInstantsAndCountdowns) {
    // The device zone does not move a formatted instant.
    SystemClock::SetManual(0, 8 * 3600);
    struct Case {
        int64_t seconds;
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {0, "", "1970-01-01 00:00:00"},
        {1700000000, "", "2023-11-14 22:13:20"},
        {1700000000, "dd/MM/yyyy HH:mm", "14/11/2023 22:13"},
        {59, "mm:ss", "00:59"},
        {3661, "HH:mm:ss", "01:01:01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeUtil::FormatTime(c.seconds, c.format), c.text) << c.seconds << " " << c.format;
    }
    const std::pair<int64_t, const char*> countdowns[] = {{0, "00:00"},        {59, "00:59"},
                                                          {3599, "59:59"},     {3600, "01:00:00"},
                                                          {86399, "23:59:59"}, {90061, "01:01:01"}};
    for (auto [seconds, text] : countdowns) {
        EXPECT_EQ(TimeUtil::FormatCountdown(seconds), text) << seconds;
    }
}

}  // namespace
