#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/Driver.h"
#include "backend/Backend.h"
#include "backend/Log.h"
#include "client/ServiceBases.h"
#include "engine/time/SystemClock.h"
#include "framework/json/JToken.h"
#include "tests/support/DbQuery.h"
#include "tests/support/TempDir.h"

namespace e2e {

// A headless game driven in-process against a development back-end on a loopback port, each on its
// own data directory under one temporary folder. Subclasses may give the back end a settings text
// and adjust the game's settings before each start.
class BackendDriverFixture : public ::testing::Test {
protected:
    void SetUp() override {
        backend::Log::SetQuiet(true);
        const std::filesystem::path dir = work.Path() / "backend";
        std::filesystem::create_directories(dir);
        if (const std::string text = BackendSettings(); !text.empty())
            std::ofstream(dir / "settings.json") << text;
        backend::BackendOptions options;
        options.port = 0;
        options.dataDir = dir;
        std::string error;
        server = backend::Backend::Start(options, error);
        ASSERT_TRUE(server) << error;
        Boot();
    }
    void TearDown() override {
        driver.reset();
        if (server) server->Stop();
        engine::SystemClock::UseSystem();
    }

    // The back end's settings file text; none by default.
    virtual std::string BackendSettings() { return {}; }
    // Adjusts the game's settings before each start.
    virtual void Configure(app::GameSettings&) {}

    // A fresh game on the same data directory, as a new start of the program.
    void Boot() {
        driver.reset();
        app::GameSettings settings;
        settings.dataDir = work.Path() / "game";
        settings.services = client::ServiceBases::All(server->Url());
        Configure(settings);
        driver = std::make_unique<app::Driver>(settings);
        ASSERT_TRUE((*driver->Boot())["ok"]->OptBool(false));
    }
    // Runs one command line that must succeed; returns its result.
    framework::JObjectPtr Do(const std::string& line) {
        framework::JObjectPtr r = driver->ExecuteLineResult(line);
        EXPECT_TRUE(r && (*r)["ok"]->OptBool(false)) << line << " -> " << (r ? r->ToString() : "null");
        return r;
    }
    framework::JObjectPtr Dump() { return driver->ExecuteLineResult(R"({"cmd":"dump"})"); }
    // Frames in real time (the transfers are real) until done() or 15 s.
    bool RunUntil(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            driver->ExecuteLineResult(R"({"cmd":"advance","frames":2})");
        }
        return done();
    }
    // Runs frames for that long of real time, for answers that must not come.
    void Settle(std::chrono::milliseconds wait) {
        auto until = std::chrono::steady_clock::now() + wait;
        RunUntil([&] { return std::chrono::steady_clock::now() > until; });
    }
    // The first column of the first row of sql on the back end's database.
    std::int64_t Db(const std::string& sql) { return testsupport::QueryInt(server->DatabasePath(), sql); }

    testsupport::TempDir work;
    std::unique_ptr<backend::Backend> server;
    std::unique_ptr<app::Driver> driver;
};

}  // namespace e2e
