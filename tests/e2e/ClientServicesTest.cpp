// The client's services as the real program wires them: the hangar opens after the client exists,
// so its reminders reach the host while paused and the interstitial pacing follows the
// configuration's changes.
#include <gtest/gtest.h>

#include "framework/json/JToken.h"
#include "tests/e2e/DriverFixture.h"

namespace e2e {
namespace {

class ClientServices : public DriverFixture {};

TEST_F(ClientServices, TheDailyReminderIsHandedOverOnlyWhilePausedOnEveryStart) {
    for (int run = 0; run < 2; ++run) {
        Advance(1);
        EXPECT_EQ((*Dump())["notifications"]->AsArray()->Count(), 0) << "run " << run;
        Do(R"({"cmd":"pause"})");
        framework::JArrayPtr held = (*Dump())["notifications"]->AsArray();
        ASSERT_EQ(held->Count(), 2) << "run " << run << ": " << held->ToString();
        // The daily reminder at 08:30 (already passed today: it starts tomorrow) and the one-off
        // two hours on.
        EXPECT_TRUE((*(*held)[0])["repeatDay"]->OptBool(false));
        EXPECT_FALSE((*(*held)[1])["repeatDay"]->OptBool(true));
        Do(R"({"cmd":"resume"})");
        EXPECT_EQ((*Dump())["notifications"]->AsArray()->Count(), 0) << "resume cancels all";
        Do(R"({"cmd":"restart","awaySeconds":60})");
    }
}

}  // namespace
}  // namespace e2e
