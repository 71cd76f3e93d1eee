// The whole game over its saves: a damaged store comes back from the newest backup with a toast,
// play makes a backup every hour, and export then import on a fresh directory gives the same game.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/Driver.h"
#include "app/ProgressFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/SystemClock.h"
#include "framework/json/JToken.h"
#include "tests/support/TempDir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

class SaveSafetyTest : public ::testing::Test {
protected:
    void TearDown() override {
        driver.reset();
        engine::SystemClock::UseSystem();
    }
    framework::JObjectPtr Boot(const fs::path& dataDir, const char* lang = nullptr) {
        driver.reset();
        app::GameSettings settings;
        settings.dataDir = dataDir;
        settings.seed = 7;
        if (lang) settings.lang = lang;
        driver = std::make_unique<app::Driver>(settings);
        framework::JObjectPtr ready = driver->Boot();
        EXPECT_TRUE((*ready)["ok"]->OptBool(false)) << ready->ToString();
        return ready;
    }
    framework::JObjectPtr Do(const std::string& line) {
        framework::JObjectPtr r = driver->ExecuteLineResult(line);
        EXPECT_TRUE(r && (*r)["ok"]->OptBool(false)) << line << " -> " << (r ? r->ToString() : "null");
        return r;
    }
    // Buys planes and lets them earn, so the store holds a game worth keeping.
    void Play() {
        for (int i = 0; i < 3; ++i) Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy"})");
        Do(R"({"cmd":"drag","from":0,"to":1})");
        Do(R"({"cmd":"advance","seconds":20})");
    }
    static std::string Progress(const framework::JObjectPtr& dump) {
        return (*dump)["coins"]->ToString() + " " + (*dump)["places"]->ToString() + " " +
               (*dump)["player"]->ToString();
    }

    testsupport::TempDir dir;
    std::unique_ptr<app::Driver> driver;
};

TEST_F(SaveSafetyTest, ADamagedStoreIsRestoredFromTheStartBackupWithAToastInTheGamesLanguage) {
    struct Case {
        const char* lang;
        const char* toast;
    };
    for (const Case& c :
         {Case{"en", "Your saved game was damaged and has been restored from the latest backup."},
          Case{"zh", "存档已损坏，已从最近的备份恢复"}}) {
        SCOPED_TRACE(c.lang);
        const fs::path data = dir.Path() / c.lang;
        Boot(data, c.lang);
        Play();
        driver.reset();
        // This start backs up the played game; what it plays afterwards is lost with the damage.
        Boot(data);
        const std::string kept = Progress(Do(R"({"cmd":"dump"})"));
        Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy"})");
        driver.reset();
        const fs::path file = data / PlayerPrefs::FileName;
        {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(100);
            f << std::string(3000, '\x5A');
        }
        framework::JObjectPtr ready = Boot(data);
        EXPECT_EQ((*ready)["restored"]->OptString(), PlayerPrefs::Backups(data).at(1).filename().string())
            << ready->ToString();
        EXPECT_FALSE((*ready)["warning"]->IsValid()) << ready->ToString();
        framework::JObjectPtr dump = Do(R"({"cmd":"dump"})");
        EXPECT_EQ(Progress(dump), kept);
        framework::JTokenPtr toasts = (*dump)["toasts"];
        ASSERT_EQ(toasts->Count(), 1) << toasts->ToString();
        EXPECT_EQ((*toasts)[0]->OptString(), c.toast);
        EXPECT_EQ((*Do(R"({"cmd":"dump"})"))["toasts"]->Count(), 0) << "told once";
        driver.reset();
        ready = Boot(data);
        EXPECT_FALSE((*ready)["restored"]->IsValid()) << "a restored store is a good one afterwards";
    }
}

TEST_F(SaveSafetyTest, EachHourOfPlayMakesABackup) {
    Boot(dir.Path());
    ASSERT_EQ(PlayerPrefs::Backups(dir.Path()).size(), 1u) << "the start makes one";
    Do(R"({"cmd":"advance","seconds":3590,"fps":10})");
    EXPECT_EQ(PlayerPrefs::Backups(dir.Path()).size(), 1u);
    Do(R"({"cmd":"advance","seconds":20,"fps":10})");
    EXPECT_EQ(PlayerPrefs::Backups(dir.Path()).size(), 2u);
    Do(R"({"cmd":"advance","seconds":3600,"fps":10})");
    EXPECT_EQ(PlayerPrefs::Backups(dir.Path()).size(), 3u);
}

TEST_F(SaveSafetyTest, ExportThenImportOnAFreshDirectoryGivesAnIdenticalDump) {
    const fs::path played = dir.Path() / "played", fresh = dir.Path() / "fresh",
                   file = dir.Path() / "save.json";
    Boot(played);
    Play();
    Do(R"({"cmd":"advance","seconds":90})");
    driver.reset();
    std::string message;
    ASSERT_TRUE(app::ProgressFile::Export(played, file, message)) << message;
    ASSERT_TRUE(app::ProgressFile::Import(fresh, file, message)) << message;
    Boot(played);
    const std::string original = Do(R"({"cmd":"dump"})")->ToString();
    driver.reset();
    Boot(fresh);
    EXPECT_EQ(Do(R"({"cmd":"dump"})")->ToString(), original);
}

}  // namespace
}  // namespace e2e
