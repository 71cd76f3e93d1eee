#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/Driver.h"
#include "backend/Backend.h"
#include "backend/Log.h"
#include "engine/time/SystemClock.h"
#include "framework/json/JToken.h"
#include "tests/support/DbQuery.h"
#include "tests/support/TempDir.h"

namespace {

using framework::JObjectPtr;
using framework::JTokenPtr;

class CentreAgainstBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend::Log::SetQuiet(true);
        backend::BackendOptions options;
        options.port = 0;
        options.dataDir = tmp.Path() / "backend";
        std::string error;
        server = backend::Backend::Start(options, error);
        ASSERT_TRUE(server) << error;
        StartGame();
    }
    void TearDown() override {
        driver.reset();
        server.reset();
        engine::SystemClock::UseSystem();
    }
    void StartGame() {
        app::GameSettings settings;
        settings.dataDir = tmp.Path() / "game";
        std::filesystem::create_directories(settings.dataDir);
        settings.seed = 7;
        settings.services.center = "http://127.0.0.1:" + std::to_string(server->Port());
        driver.reset();
        driver = std::make_unique<app::Driver>(settings);
        ASSERT_TRUE((*driver->Boot())["ok"]->OptBool(false));
    }
    JObjectPtr Do(const std::string& line) {
        JObjectPtr r = driver->ExecuteLineResult(line);
        EXPECT_TRUE(r && (*r)["ok"]->OptBool(false)) << line << " -> " << (r ? r->ToString() : "null");
        return r;
    }
    JTokenPtr Centre() { return (*Do(R"({"cmd":"dump"})"))["centre"]; }
    // Game seconds in one-second steps with a little wall time for the answers.
    void Play(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            Do(R"({"cmd":"advance","seconds":1})");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::int64_t Entries(const std::string& where = "") {
        return testsupport::QueryInt(server->DatabasePath(), "SELECT count(*) FROM entries" + where);
    }

    testsupport::TempDir tmp;
    std::unique_ptr<backend::Backend> server;
    std::unique_ptr<app::Driver> driver;
};

// A new player's simulated hour: buying planes, four breaks of 40 s (each closes the session and
// opens a new one) and a restart after 40 s away. The back end then holds every entry the client
// logged, each once, and the client sent none twice.
TEST_F(CentreAgainstBackendTest, AnHourOfPlayEndsWithEveryEntryStoredOnce) {
    int breaks = 0;
    for (int minute = 0; minute < 60; ++minute) {
        Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy"})");
        if (minute % 15 == 7) {
            Do(R"({"cmd":"pause"})");
            const auto now = (*Do(R"({"cmd":"dump"})"))["wallClock"]->OptLong(0);
            Do(R"({"cmd":"clock","now":)" + std::to_string(now + 40) + "}");
            Do(R"({"cmd":"resume"})");
            ++breaks;
        }
        if (minute == 30) Do(R"({"cmd":"restart","awaySeconds":40})");
        // A dialog a purchase opened goes away with the back key.
        Do(R"({"cmd":"back"})");
        Do(R"({"cmd":"advance","seconds":50})");
        Play(10);
    }
    ASSERT_EQ(breaks, 4);
    JTokenPtr centre;
    for (int i = 0; i < 60; ++i) {
        Play(1);
        centre = Centre();
        if ((*centre)["logFiles"]->OptInt(-1) == 0 && !(*centre)["uploading"]->OptBool(true)) break;
    }
    EXPECT_EQ((*centre)["logFiles"]->OptInt(-1), 0) << centre->ToString();
    EXPECT_EQ((*centre)["pending"]->OptInt(-1), 0);

    // The start: open, login. Each break: close, open. The restart: close, open, login.
    EXPECT_EQ(Entries(), 2 + 2 * breaks + 3);
    EXPECT_EQ(Entries(" WHERE type='login'"), 2);
    EXPECT_EQ(Entries(" WHERE type='close'"), breaks + 1);
    EXPECT_EQ(testsupport::QueryInt(server->DatabasePath(), "SELECT count(*) FROM sessions"), breaks + 2);
    EXPECT_EQ(
        testsupport::QueryInt(server->DatabasePath(),
                              "SELECT count(*) FROM entries WHERE sid NOT IN (SELECT sid FROM sessions)"),
        0);
    // Sent once each: what the uploads carried equals what is stored.
    EXPECT_EQ(testsupport::QueryInt(server->DatabasePath(), "SELECT sum(entries) FROM uploads"), Entries());
    EXPECT_EQ(testsupport::QueryInt(server->DatabasePath(),
                                    "SELECT count(*) FROM sessions WHERE app_id='hangar-merge'"),
              breaks + 2)
        << "every open batch carried the app's identity";
}

}  // namespace
