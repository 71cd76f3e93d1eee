// The hangar's features served by the client's modules, as the game installs them.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "client/Client.h"
#include "client/notification/NotificationModule.h"
#include "engine/time/SystemClock.h"
#include "game/hangar/HangarSeams.h"
#include "tests/host/HostTestSupport.h"

namespace {

constexpr int64_t NOW = 1767258000;  // 2026-01-01 09:00 UTC

class ClientFeaturesTest : public ::testing::Test, public hosttest::ClientFixture {
protected:
    void SetUp() override { engine::SystemClock::SetManual(NOW, 8 * 3600); }
    void TearDown() override { engine::SystemClock::UseSystem(); }
    std::vector<int64_t> Scheduled(bool repeat) {
        std::vector<int64_t> times;
        for (const auto& call : host->CallsOf("localNotification"))
            if (call.args.size() == 4 && std::get<bool>(call.args[3]) == repeat)
                times.push_back(std::get<int64_t>(call.args[2]));
        return times;
    }
};

TEST_F(ClientFeaturesTest, TheHangarsReminderIsOneEntryKeptUpToDate) {
    client::Client* c = StartClient();
    auto seam = game::HangarSeams::MakeClientNotifications();
    seam->AddRepeat("Good morning", 8, 30);
    seam->AddRepeat("Bonjour", 8, 30);  // a second screen after a language switch
    ASSERT_EQ(c->Notification->RepeatDayMessage().size(), 1u);
    EXPECT_EQ(c->Notification->RepeatDayMessage()[0]->Message, "Bonjour");

    seam->Send("Come back", 7200);
    EXPECT_EQ(Scheduled(false), (std::vector<int64_t>{(NOW + 7200) * 1000}));
    engine->NotifyPause(true);
    EXPECT_EQ(Scheduled(true).size(), 1u);
}

}  // namespace
