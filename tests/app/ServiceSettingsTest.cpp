#include "app/ServiceSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {

using client::ServiceBases;

struct RunCase {
    const char* what;
    std::optional<std::string> file;  // settings.json's text; none: no file
    std::optional<std::string> backend;
    ServiceBases expect;
    size_t errorLines;
};

class ServiceSettingsRun : public ::testing::TestWithParam<RunCase> {};

// The file gives the addresses; --backend replaces all four; problems are error lines, never a stop.
TEST_P(ServiceSettingsRun, FileThenCommandLine) {
    const RunCase& c = GetParam();
    testsupport::TempDir dir;
    if (c.file) testsupport::WriteFile(dir.Path() / ServiceBases::FILE_NAME, *c.file);
    engine::LogCapture log;
    ServiceBases bases = app::ServiceSettings(dir.Path(), c.backend);
    EXPECT_EQ(bases, c.expect) << c.what << ": centre " << bases.center << ", account " << bases.account;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errorLines) << c.what;
    if (c.errorLines > 0) {
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, ServiceBases::FILE_NAME)) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceSettingsRun,
    ::testing::Values(
        RunCase{"no file, no option", {}, {}, {}, 0},
        RunCase{"file only",
                R"({"backend":"http://f","patch":"https://p"})",
                {},
                {"http://f", "http://f", "http://f", "https://p"},
                0},
        RunCase{"option only", {}, "http://127.0.0.1:7", ServiceBases::All("http://127.0.0.1:7"), 0},
        RunCase{"option over a file naming services", R"({"center":"http://c","account":"http://a"})",
                "https://o", ServiceBases::All("https://o"), 0},
        RunCase{"malformed file", "{\"backend\":", {}, {}, 1},
        RunCase{"the file's TV mode stays under the option", R"({"center":"http://c","tvMode":true})",
                "http://o",
                [] {
                    ServiceBases b = ServiceBases::All("http://o");
                    b.tvMode = true;
                    return b;
                }(),
                0},
        RunCase{"malformed file with the option", "not json", "http://o", ServiceBases::All("http://o"), 1}));

}  // namespace
