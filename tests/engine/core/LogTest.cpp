#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <future>
#include <string>

#include "engine/core/Log.h"

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

TEST(Log, CaptureSeesLinesByLevelAndStopsWhenGone) {
    auto outer = std::make_unique<LogCapture>();
    {
        LogCapture inner;
        Log::Info("hello");
        Log::Error("bad thing");
        EXPECT_TRUE(inner.Contains(LogLevel::Error, "bad"));
        EXPECT_FALSE(inner.Contains(LogLevel::Info, "bad"));
        EXPECT_EQ(inner.Count(LogLevel::Info), 1u);
    }
    Log::Warning("after");
    // "hello", "bad thing" and "after".
    EXPECT_EQ(outer->Lines().size(), 3u);
    EXPECT_EQ(outer->Lines().back().level, LogLevel::Warning);
}

// Standard error as a pipe that nobody drains: the echo leaves lines out instead of waiting, and the
// first line it writes again says how many it left out.
TEST(Log, EchoNeverWaitsForStandardErrorToBeDrained) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int flags = fcntl(fds[1], F_GETFL);
    fcntl(fds[1], F_SETFL, flags | O_NONBLOCK);
    std::string page(4096, 'x');
    while (write(fds[1], page.data(), page.size()) > 0) {
    }
    fcntl(fds[1], F_SETFL, flags);  // blocking again, as standard error is
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    auto drain = [&fds] {
        std::string got;
        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
        return got;
    };
    fflush(stderr);
    int saved = dup(STDERR_FILENO);
    dup2(fds[1], STDERR_FILENO);
    Log::SetEcho(true);
    Log::SetEchoLevel(LogLevel::Warning);

    auto writer = std::async(std::launch::async, [] {
        for (int i = 0; i < 100; ++i) Log::Warning("line " + std::to_string(i));
    });
    bool finished = writer.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    drain();  // lets a waiting writer (the fault) finish
    writer.wait();
    drain();

    Log::Warning("after");
    std::string echoed = drain();
    Log::Warning(std::string(10000, 'y'));
    std::string longLine = drain();

    Log::SetEcho(false);
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(fds[0]);
    close(fds[1]);

    EXPECT_TRUE(finished) << "a warning waited for standard error to be drained";
    EXPECT_EQ(echoed, "[warning] 100 log line(s) not echoed: standard error was full\n[warning] after\n");
    EXPECT_LE(longLine.size(), size_t(PIPE_BUF)) << "a pipe takes only short writes whole";
    EXPECT_EQ(longLine.rfind("[warning] yyy", 0), 0u);
    EXPECT_EQ(longLine.back(), '\n');
}
