#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Driver.h"
#include "engine/decimal/decimal.h"
#include "engine/time/SystemClock.h"
#include "framework/json/JToken.h"
#include "tests/support/TempDir.h"

namespace e2e {

// One headless game on a fresh data directory, driven through the automation driver in-process.
class DriverFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app::GameSettings settings;
        settings.dataDir = dir.Path();
        settings.seed = 7;
        driver = std::make_unique<app::Driver>(settings);
        ready = driver->Boot();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so tests may use
        // the driver without checking the boot.
        ASSERT_TRUE((*ready)["ok"]->OptBool(false)) << ready->ToString();
    }
    void TearDown() override {
        // The driver goes while its data directory still exists; then the process-wide clock
        // returns to system time for whatever test follows.
        driver.reset();
        engine::SystemClock::UseSystem();
    }

    // Runs one command line that must succeed; returns its result.
    framework::JObjectPtr Do(const std::string& line) {
        framework::JObjectPtr r = driver->ExecuteLineResult(line);
        EXPECT_TRUE(r && (*r)["ok"]->OptBool(false)) << line << " -> " << (r ? r->ToString() : "null");
        return r;
    }
    // Runs one command line that must fail; returns its error text.
    std::string Fails(const std::string& line) {
        framework::JObjectPtr r = driver->ExecuteLineResult(line);
        EXPECT_TRUE(r && !(*r)["ok"]->OptBool(true)) << line << " -> " << (r ? r->ToString() : "null");
        return r ? (*r)["error"]->OptString() : std::string();
    }
    framework::JObjectPtr Dump() { return Do(R"({"cmd":"dump"})"); }
    void TapBuy() { Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy"})"); }
    void Advance(double seconds) { Do(R"({"cmd":"advance","seconds":)" + std::to_string(seconds) + "}"); }
    // The tutorial's path on a new game: two planes, one merge, one flight and the plane called
    // back, then 8 s for the hangar to settle.
    void PlayTheTutorial() {
        TapBuy();
        TapBuy();
        Advance(0.5);
        Do(R"({"cmd":"drag","from":1,"to":0})");
        Advance(1.0);
        Do(R"({"cmd":"tap","path":"MergePlane/Panel/Close"})");
        Do(R"({"cmd":"drag","from":0,"to":"runway"})");
        Advance(3.0);
        Do(R"({"cmd":"press","at":0})");
        Do(R"({"cmd":"release","at":0})");
        Advance(8.0);
    }

    static engine::decimal Dec(const framework::JTokenPtr& text) {
        auto d = engine::decimal::Parse(text->OptString());
        EXPECT_TRUE(d.has_value()) << text->ToString();
        return d.value_or(engine::decimal());
    }
    static framework::JTokenPtr Place(const framework::JObjectPtr& dump, int i) {
        return (*(*dump)["places"])[i];
    }
    static std::string Content(const framework::JObjectPtr& dump, int i) {
        return (*Place(dump, i))["content"]->OptString();
    }
    static int Level(const framework::JObjectPtr& dump, int i) {
        return (*Place(dump, i))["level"]->OptInt(0);
    }
    static bool Flying(const framework::JObjectPtr& dump, int i) {
        return (*Place(dump, i))["flying"]->OptBool(false);
    }
    static int Count(const framework::JTokenPtr& list, const std::string& member, const std::string& value) {
        int n = 0;
        for (int i = 0; i < list->Count(); ++i)
            if ((*(*list)[i])[member]->OptString() == value) ++n;
        return n;
    }

    // Declared before the driver, so it is destroyed after it.
    testsupport::TempDir dir;
    std::unique_ptr<app::Driver> driver;
    framework::JObjectPtr ready;
};

}  // namespace e2e
