#include <gtest/gtest.h>

#include <string>

#include "app/GameApp.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/time/SystemClock.h"
#include "tests/e2e/DriverFixture.h"
#include "tests/support/TempDir.h"

namespace e2e {
namespace {

// The window program's game (no dump to read) keeps no host calls, seam records or sound
// records; the driver's game keeps what its dump reports.
TEST(GameRecording, OnlyAGameThatIsDumpedRecords) {
    for (bool recordForDump : {false, true}) {
        SCOPED_TRACE(recordForDump);
        testsupport::TempDir dir;
        app::GameSettings settings;
        settings.dataDir = dir.Path();
        settings.recordForDump = recordForDump;
        {
            app::GameApp game(settings);
            std::string error;
            ASSERT_TRUE(game.Start(error)) << error;
            for (int i = 0; i < 120; ++i) game.Step(1.0f / 60);
            EXPECT_EQ(game.Recorder() != nullptr, recordForDump);
            EXPECT_EQ(game.HostRecorder().Calls().empty(), !recordForDump) << "the start-up calls the host";
            auto* audio = dynamic_cast<engine::NullAudioBackend*>(&game.Audio());
            ASSERT_NE(audio, nullptr);
            EXPECT_TRUE(audio->Records().empty()) << "nobody reads the null backend's records";
        }
        engine::SystemClock::UseSystem();
    }
}

class DumpBounds : public DriverFixture {};

TEST_F(DumpBounds, ListsStopAtTheirBoundAndTheDumpCountsWhatWasLeftOut) {
    TapBuy();
    Advance(1);
    Do(R"({"cmd":"drag","from":0,"to":"runway"})");
    Dump();
    // One plane lands about every six seconds: two hours give more sounds than a list keeps.
    Advance(7200);
    auto full = Dump();
    const int max = int(app::GameRecorder::MAX_ENTRIES);
    EXPECT_EQ((*full)["sounds"]->Count(), max);
    EXPECT_GT((*(*full)["dropped"])["sounds"]->OptInt(0), 0) << (*full)["dropped"]->ToString();
    EXPECT_EQ((*(*full)["dropped"])["hostCalls"]->OptInt(-1), 0);

    Advance(60);
    auto next = Dump();
    EXPECT_GT((*next)["sounds"]->Count(), 0);
    EXPECT_LT((*next)["sounds"]->Count(), max);
    for (const char* list : {"toasts", "analytics", "hostCalls", "sounds"})
        EXPECT_EQ((*(*next)["dropped"])[list]->OptInt(-1), 0) << list << ": counted again from the last dump";
}

}  // namespace
}  // namespace e2e
