/*
 * Checks that nested log captures both receive the lines logged while they live, and that the
 * outer one goes on after the inner ends.
 */
#include <gtest/gtest.h>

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
