// The notification module over the bridge and its time conversion, and the word filter's packaged
// list.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "client/Client.h"
#include "client/notification/NotificationModule.h"
#include "client/wordfilter/WordFilterModule.h"
#include "engine/time/SystemClock.h"
#include "tests/host/HostTestSupport.h"

namespace {

using client::NotificationInfo;
using client::NotificationTime;

constexpr int64_t NOW = 1767258000;  // 2026-01-01 09:00 UTC
constexpr int UTC8 = 8 * 3600;

class NotificationTest : public ::testing::Test, public hosttest::ClientFixture {
protected:
    void SetUp() override { engine::SystemClock::SetManual(NOW, UTC8); }
    void TearDown() override { engine::SystemClock::UseSystem(); }
    std::vector<int64_t> Scheduled(bool repeat) {
        std::vector<int64_t> times;
        for (const auto& call : host->CallsOf("localNotification")) {
            EXPECT_EQ(call.args.size(), 4u);
            if (call.args.size() == 4 && std::get<bool>(call.args[3]) == repeat)
                times.push_back(std::get<int64_t>(call.args[2]));
        }
        return times;
    }
};

TEST_F(NotificationTest, TimesConvertFromTheLocalDay) {
    // 17:00 local at UTC+8; local midnight is 2025-12-31 16:00 UTC (1767196800).
    const int64_t midnight = 1767196800;
    NotificationTime morning;
    morning.Hour = 8;
    morning.Minute = 30;
    EXPECT_EQ(morning.ToTimeMillis(), (midnight + 8 * 3600 + 30 * 60) * 1000);

    NotificationTime later;
    later.Hour = 3;
    later.AddSecond = 7200;
    EXPECT_EQ(later.ToTimeMillis(), (NOW + 7200) * 1000);

    NotificationTime unset;
    EXPECT_EQ(unset.ToTimeMillis(), (midnight + 17 * 3600) * 1000);
    // The hour filled in stays: an hour later the same moment comes out.
    engine::SystemClock::Advance(3600);
    EXPECT_EQ(unset.Hour, 17);
    EXPECT_EQ(unset.ToTimeMillis(), (midnight + 17 * 3600) * 1000);
}

TEST_F(NotificationTest, DailyEntriesGoToTheHostOnlyWhilePaused) {
    client::Client* c = StartClient();
    ASSERT_NE(c->Notification, nullptr);
    EXPECT_EQ(host->CallsOf("cleanNotification").size(), 1u);  // at start
    engine->NotifyPause(true);
    EXPECT_TRUE(host->CallsOf("localNotification").empty());  // nothing to hand over

    auto info = std::make_shared<NotificationInfo>();
    info->Title = "t";
    info->Time.Hour = 8;
    c->Notification->AddRepeat(info);
    c->Notification->AddRepeat(info);
    c->Notification->AddRepeat(std::make_shared<NotificationInfo>(*info));  // an equal copy stays
    EXPECT_EQ(c->Notification->RepeatDayMessage().size(), 2u);

    engine->NotifyPause(false);
    EXPECT_EQ(host->CallsOf("cleanNotification").size(), 2u);
    engine->NotifyPause(true);
    EXPECT_EQ(Scheduled(true).size(), 2u);
    EXPECT_TRUE(Scheduled(false).empty());
}

TEST_F(NotificationTest, TheWordFilterLoadsThePackagedList) {
    client::Client* c = StartClient();
    ASSERT_NE(c->WordFilter, nullptr);
    std::string out;
    Frames(3);
    ASSERT_TRUE(c->WordFilter->filterWords().has_value());
    EXPECT_TRUE(c->WordFilter->Filter("oh s-h-i-t!", out));
    EXPECT_EQ(out, "oh *******!");
}

}  // namespace
