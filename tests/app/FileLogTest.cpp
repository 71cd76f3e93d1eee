#include "app/FileLog.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A disk that fills and frees again (a file size limit in a child process): no cut-off line, and
// the first line written afterwards says how many were lost.
TEST_F(FileLogTest, LinesThatDoNotFitAreDroppedWholeAndCounted) {
    rlimit hard{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &hard), 0);
    if (hard.rlim_max != RLIM_INFINITY && hard.rlim_max < (1u << 20))
        GTEST_SKIP() << "the hard file size limit is too low to lift a soft one above it";
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        app::FileLog log;
        if (!log.Open(dir.Path())) _exit(3);
        engine::Log::Info("before");
        rlimit low = hard;
        low.rlim_cur = std::filesystem::file_size(log.Path()) + 30;
        setrlimit(RLIMIT_FSIZE, &low);
        for (int i = 0; i < 5; ++i) engine::Log::Error("commits fail " + std::string(40, char('a' + i)));
        setrlimit(RLIMIT_FSIZE, &hard);
        engine::Log::Warning("commits work again");
        engine::Log::Info("later");
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Read(dir.Path() / app::FileLog::FILE_NAME),
              "2023-11-14 23:13:20 I before\n"
              "2023-11-14 23:13:20 W 5 log line(s) could not be written (File too large)\n"
              "2023-11-14 23:13:20 W commits work again\n"
              "2023-11-14 23:13:20 I later\n");
}

}  // namespace
