// Runs of the game one after another in one process, as the tests and the driver's restarts do:
// whatever a run leaves in process-wide holders or engine services must not reach the next.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Driver.h"
#include "engine/time/SystemClock.h"
#include "framework/json/JToken.h"
#include "tests/support/TempDir.h"

namespace e2e {
namespace {

using Play = std::function<void(app::Driver&)>;

// The ready line (but for its data directory) and the state after the opening frames of a run on a fresh data
// directory, after play ran; the run is torn down before returning.
std::string RunAndDescribeStart(const app::GameSettings& base, const Play& play) {
    testsupport::TempDir dir;
    app::GameSettings settings = base;
    settings.dataDir = dir.Path();
    std::string start;
    {
        app::Driver driver(settings);
        framework::JObjectPtr ready = driver.Boot();
        EXPECT_TRUE((*ready)["ok"]->OptBool(false)) << ready->ToString();
        ready->Remove("dataDir");  // a fresh directory each run
        framework::JObjectPtr dump = driver.ExecuteLineResult(R"({"cmd":"dump"})");
        start = ready->ToString() + "\n" + (dump ? dump->ToString() : "no dump");
        if (play) play(driver);
    }
    engine::SystemClock::UseSystem();
    return start;
}

void Do(app::Driver& d, const std::string& line) {
    framework::JObjectPtr r = d.ExecuteLineResult(line);
    EXPECT_TRUE(r && (*r)["ok"]->OptBool(false)) << line << " -> " << (r ? r->ToString() : "null");
}

TEST(SecondRun, StartsAsTheFirstDidWhateverTheRunBetweenDid) {
    app::GameSettings plain;
    plain.seed = 7;
    std::string first = RunAndDescribeStart(plain, nullptr);

    // A busy run in another language, seed and clock: purchases, a merge, a flight, a sale, a
    // pause and a restart, left with a dialog open.
    app::GameSettings busy;
    busy.seed = 99;
    busy.lang = "fr";
    RunAndDescribeStart(busy, [](app::Driver& d) {
        Do(d, R"({"cmd":"clock","now":1800000000,"utcOffset":3600})");
        for (int i = 0; i < 3; ++i) Do(d, R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy"})");
        Do(d, R"({"cmd":"drag","from":1,"to":0})");
        Do(d, R"({"cmd":"advance","seconds":1.5})");
        Do(d, R"({"cmd":"tap","path":"MergePlane/Panel/Close"})");
        Do(d, R"({"cmd":"drag","from":0,"to":"runway"})");
        Do(d, R"({"cmd":"advance","seconds":20})");
        Do(d, R"({"cmd":"drag","from":2,"to":"sell"})");
        Do(d, R"({"cmd":"restart","awaySeconds":3600})");
        Do(d, R"({"cmd":"advance","seconds":2})");
        Do(d, R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy"})");
    });

    std::string again = RunAndDescribeStart(plain, nullptr);
    EXPECT_EQ(again, first);
}

}  // namespace
}  // namespace e2e
