/*
 * Checks the conversion between civil dates and epoch seconds, then the clock that supplies "now".
 * FromUtc and ToUtc are tested as inverses, and the clock tests use FromUtc to build known
 * instants. SetManual pins both time and zone in static state, Advance moves it on, and UseSystem
 * returns to the machine's clock. TearDown resets the engine's statics, since a test may finish
 * with the manual clock still set.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/time/SystemClock.h"

using engine::DateTime;
using engine::SystemClock;

namespace {

class SystemClockTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Engine::ResetStatics(); }
};

TEST_F(SystemClockTest, UtcCivilConversionRoundTrips) {
    // The last field is the weekday, counted from Sunday as 0. The dates cover a leap day, a
    // negative result (1969 gives -3600) and 2100, which has no 29 February.
    for (DateTime t : {DateTime{1970, 1, 1, 0, 0, 0, 4}, DateTime{2000, 2, 29, 12, 30, 15, 2},
                       DateTime{2024, 12, 31, 23, 59, 59, 2}, DateTime{1969, 12, 31, 23, 0, 0, 3},
                       DateTime{2100, 3, 1, 0, 0, 1, 1}}) {
        int64_t s = SystemClock::FromUtc(t);
        DateTime back = SystemClock::ToUtc(s);
        EXPECT_EQ(back.year, t.year);
        EXPECT_EQ(back.month, t.month);
        EXPECT_EQ(back.day, t.day);
        EXPECT_EQ(back.hour, t.hour);
        EXPECT_EQ(back.minute, t.minute);
        EXPECT_EQ(back.second, t.second);
        EXPECT_EQ(back.dayOfWeek, t.dayOfWeek) << t.year << "-" << t.month << "-" << t.day;
    }
    EXPECT_EQ(SystemClock::FromUtc({2001, 9, 9, 1, 46, 40, 0}), 1000000000);
}

TEST_F(SystemClockTest, ManualClockSetsNowZoneAndMidnight) {
    // Offsets in seconds east of UTC.
    for (int offset : {0, 8 * 3600, -5 * 3600, 5 * 3600 + 1800}) {
        // 23:59:30 local on 2024-03-10.
        int64_t localWall = SystemClock::FromUtc({2024, 3, 10, 23, 59, 30, 0});
        // Local time is UTC plus the offset, so at +8 h the instant is 15:59:30 UTC.
        int64_t now = localWall - offset;
        SystemClock::SetManual(now, offset);
        EXPECT_EQ(SystemClock::Now(), now);
        DateTime local = SystemClock::LocalTime();
        EXPECT_EQ(local.day, 10);
        EXPECT_EQ(local.hour, 23);
        int64_t midnight = SystemClock::LocalMidnight();
        EXPECT_EQ(now - midnight, 23 * 3600 + 59 * 60 + 30) << offset;
        // Stepping past midnight moves to the next local day.
        SystemClock::Advance(45);
        // From 23:59:30, 45 seconds lead to 00:00:15 on the 11th.
        EXPECT_EQ(SystemClock::LocalTime().day, 11);
        EXPECT_EQ(SystemClock::LocalMidnight(), midnight + 86400);
    }
}

TEST_F(SystemClockTest, ManualMillisecondsAndSwitchBack) {
    SystemClock::SetManualMilliseconds(1'700'000'000'250, 0);
    EXPECT_EQ(SystemClock::Now(), 1'700'000'000);
    // 250 + 800 = 1050 ms, so the milliseconds carry into the next whole second.
    SystemClock::AdvanceMilliseconds(800);
    EXPECT_EQ(SystemClock::NowMilliseconds(), 1'700'000'001'050);
    EXPECT_EQ(SystemClock::Now(), 1'700'000'001);
    EXPECT_TRUE(SystemClock::isManual());
    SystemClock::UseSystem();
    EXPECT_FALSE(SystemClock::isManual());
    EXPECT_GT(SystemClock::Now(), 1'700'000'000);  // the machine's clock is past late 2023
}

TEST_F(SystemClockTest, SystemZoneMidnightIsALocalZeroHour) {
    int64_t now = SystemClock::Now();
    int64_t midnight = SystemClock::LocalMidnight(now);
    EXPECT_LE(midnight, now);
    // The extra hour allows for a 25-hour day when clocks go back.
    EXPECT_GT(midnight, now - 86400 - 3600);
    DateTime m = SystemClock::ToLocal(midnight);
    EXPECT_EQ(m.hour, 0);
    EXPECT_EQ(m.minute, 0);
    EXPECT_EQ(m.second, 0);
}

}  // namespace
