// The game on a store that stops saving: the ready line's warning, the toast, the log, and the
// progress kept once the store works again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/Driver.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/SystemClock.h"
#include "framework/json/JToken.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/TempDir.h"

namespace e2e {
namespace {

constexpr const char* NOT_SAVED = "Your progress is not being saved right now.";

class StoreFaultTest : public ::testing::Test {
protected:
    void TearDown() override {
        driver.reset();
        engine::PlayerPrefs::SetOpenWait(std::chrono::seconds(2));
        engine::SystemClock::UseSystem();
    }
    framework::JObjectPtr Boot() {
        app::GameSettings settings;
        settings.dataDir = dir.Path();
        driver = std::make_unique<app::Driver>(settings);
        return driver->Boot();
    }
    framework::JObjectPtr Do(const std::string& line) {
        framework::JObjectPtr r = driver->ExecuteLineResult(line);
        EXPECT_TRUE(r && (*r)["ok"]->OptBool(false)) << line << " -> " << (r ? r->ToString() : "null");
        return r;
    }
    // The toasts shown since the last dump that say progress is not being saved.
    int NotSavedToasts() {
        framework::JTokenPtr toasts = (*Do(R"({"cmd":"dump"})"))["toasts"];
        int n = 0;
        for (int i = 0; i < toasts->Count(); ++i) n += (*toasts)[i]->OptString() == NOT_SAVED;
        return n;
    }
    static size_t Lines(const engine::LogCapture& log, engine::LogLevel level, const std::string& text) {
        return std::count_if(log.Lines().begin(), log.Lines().end(), [&](const engine::LogLine& l) {
            return l.level == level && l.text.find(text) != std::string::npos;
        });
    }

    testsupport::TempDir dir;
    std::unique_ptr<app::Driver> driver;
};

TEST_F(StoreFaultTest, AFullDiskMidRunIsOneToastAndTwoLogLinesAndLosesNothing) {
    testsupport::FaultVfs vfs;
    framework::JObjectPtr ready = Boot();
    ASSERT_TRUE((*ready)["ok"]->OptBool(false)) << ready->ToString();
    EXPECT_FALSE((*ready)["warning"]->IsValid()) << ready->ToString();
    EXPECT_EQ(NotSavedToasts(), 0);

    engine::LogCapture log;
    vfs.FailWrites(SQLITE_FULL);
    Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy"})");
    Do(R"({"cmd":"advance","seconds":60})");
    EXPECT_GT(vfs.FailedWrites(), 0);
    EXPECT_EQ(Lines(log, engine::LogLevel::Error, "commits fail"), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is full"));
    EXPECT_EQ(NotSavedToasts(), 1);

    vfs.FailWrites(SQLITE_OK);
    Do(R"({"cmd":"advance","frames":2})");
    EXPECT_EQ(Lines(log, engine::LogLevel::Warning, "work again"), 1u);
    EXPECT_EQ(Lines(log, engine::LogLevel::Error, "commits fail"), 1u);
    EXPECT_EQ(NotSavedToasts(), 0);

    // A second outage is told again.
    vfs.FailWrites(SQLITE_FULL);
    Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy"})");
    Do(R"({"cmd":"advance","frames":2})");
    EXPECT_EQ(NotSavedToasts(), 1);
    EXPECT_EQ(Lines(log, engine::LogLevel::Error, "commits fail"), 2u);
    vfs.FailWrites(SQLITE_OK);

    framework::JObjectPtr before = Do(R"({"cmd":"dump"})");
    Do(R"({"cmd":"restart"})");
    framework::JObjectPtr after = Do(R"({"cmd":"dump"})");
    EXPECT_EQ((*after)["coins"]->OptString(), (*before)["coins"]->OptString());
    EXPECT_EQ((*after)["places"]->ToString(), (*before)["places"]->ToString());
}

TEST_F(StoreFaultTest, AStoreThatCannotBeOpenedIsAReadyWarningAndAToast) {
    struct Case {
        const char* name;
        const char* warning;
    };
    for (const Case& c : {Case{"full disk", "is full"}, Case{"locked", "is locked by another program"}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<testsupport::FaultVfs> vfs;
        sqlite3* locker = nullptr;
        if (std::string(c.name) == "full disk") {
            vfs = std::make_unique<testsupport::FaultVfs>();
            vfs->FailWrites(SQLITE_FULL);
        } else {
            Boot();
            Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy"})");
            driver.reset();
            sqlite3_open((dir.Path() / engine::PlayerPrefs::FileName).c_str(), &locker);
            ASSERT_EQ(
                sqlite3_exec(locker, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT * FROM prefs",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
            engine::PlayerPrefs::SetOpenWait(std::chrono::milliseconds(200));
        }
        framework::JObjectPtr ready = Boot();
        EXPECT_TRUE((*ready)["ok"]->OptBool(false)) << ready->ToString();
        const std::string warning = (*ready)["warning"]->OptString();
        EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
        EXPECT_NE(warning.find("progress is not being saved"), std::string::npos) << warning;
        EXPECT_EQ(NotSavedToasts(), 1);
        Do(R"({"cmd":"advance","seconds":5})");
        EXPECT_EQ(NotSavedToasts(), 0) << "told once";
        driver.reset();
        if (locker) {
            sqlite3_exec(locker, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(locker);
            // The lock gone, the purchase made before it is still there.
            Boot();
            framework::JObjectPtr dump = Do(R"({"cmd":"dump"})");
            EXPECT_EQ((*dump)["coins"]->OptString(), "9000");
            EXPECT_EQ(NotSavedToasts(), 0);
        }
    }
}

// A saved game on a disk that is full at start: the store opens, the start-up's commits fail, and
// the ready line says so as it does for a store that cannot be opened.
TEST_F(StoreFaultTest, AFullDiskUnderASavedGameIsAReadyWarning) {
    Boot();
    Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy"})");
    driver.reset();
    testsupport::FaultVfs vfs;
    vfs.FailWrites(SQLITE_FULL);
    framework::JObjectPtr ready = Boot();
    EXPECT_TRUE((*ready)["ok"]->OptBool(false)) << ready->ToString();
    const std::string warning = (*ready)["warning"]->OptString();
    EXPECT_NE(warning.find("is full"), std::string::npos) << ready->ToString();
    EXPECT_NE(warning.find("progress is not being saved"), std::string::npos) << warning;
    EXPECT_EQ(NotSavedToasts(), 1);
    EXPECT_EQ((*Do(R"({"cmd":"dump"})"))["coins"]->OptString(), "9000");
    driver.reset();
}

}  // namespace
}  // namespace e2e
