/*
 * Checks the text that lines sent through engine::Log leave on disk while an app::FileLog is open.
 * The tests open the log on a temporary directory, write through the static engine::Log calls
 * rather than the FileLog object, and read the file back. The fixture holds the clock still so
 * that the stamps can be compared exactly.
 */
#include "app/FileLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/time/SystemClock.h"
#include "tests/support/TempDir.h"

namespace {

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FileLogTest : public ::testing::Test {
protected:
    // 1700000000 seconds is 22:13:20 UTC on 2023-11-14; the 3600 second offset turns it into the
    // 23:13:20 expected below.
    void SetUp() override { engine::SystemClock::SetManual(1700000000, 3600); }
    void TearDown() override { engine::SystemClock::UseSystem(); }
    testsupport::TempDir dir;
};

TEST_F(FileLogTest, WritesEachLineWithTimeAndLevelWhileOpen) {
    app::FileLog log;
    ASSERT_TRUE(log.Open(dir.Path()));
    engine::Log::Info("first");
    engine::Log::Warning("second 机库");
    engine::Log::Error("third");
    log.Close();
    engine::Log::Info("after close");
    EXPECT_EQ(Read(dir.Path() / app::FileLog::FILE_NAME),
              "2023-11-14 23:13:20 I first\n"
              "2023-11-14 23:13:20 W second 机库\n"
              "2023-11-14 23:13:20 E third\n");
}

TEST_F(FileLogTest, KeepsThePreviousRunOnce) {
    for (const char* run : {"run one", "run two", "run three"}) {
        // The log lives for one pass, so its destructor ends a run before the next Open. After
        // three passes the current file holds run three, the .1 file run two, and run one is gone.
        app::FileLog log;
        ASSERT_TRUE(log.Open(dir.Path()));
        engine::Log::Info(run);
    }
    EXPECT_NE(Read(dir.Path() / app::FileLog::FILE_NAME).find("run three"), std::string::npos);
    std::string previous = Read(dir.Path() / (std::string(app::FileLog::FILE_NAME) + ".1"));
    EXPECT_NE(previous.find("run two"), std::string::npos);
    EXPECT_EQ(previous.find("run one"), std::string::npos);
}

TEST_F(FileLogTest, AnUnwritableDirectoryIsAWarningNotAFailure) {
    engine::LogCapture capture;
    app::FileLog log;
    EXPECT_FALSE(log.Open(dir.Path() / "missing" / "deeper"));
    EXPECT_FALSE(log.IsOpen());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "cannot be written"));
}

}  // namespace
