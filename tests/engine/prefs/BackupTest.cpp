// Rolling backups of the store and the restore of the newest good one when the store is damaged.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/TempDir.h"

using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// "coins" of a database file read on its own, -1 when absent or unreadable.
int CoinsIn(const fs::path& file) {
    sqlite3* db = nullptr;
    int coins = -1;
    const std::string uri = "file:" + file.string() + "?mode=ro&immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'coins'", -1, &q, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW)
            coins = sqlite3_column_int(q, 0);
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return coins;
}

std::vector<std::string> AsideFiles(const fs::path& dir) {
    std::vector<std::string> out;
    const std::string prefix = std::string(PlayerPrefs::FileName) + ".corrupt-";
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm"))
            out.push_back(name);
    }
    return out;
}

void Overwrite(const fs::path& file, std::streamoff at, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(PlayerPrefsBackup, KeepsTheNewestEightEachWholeAndInOrder) {
    testsupport::TempDir dir;
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    for (int coins = 1; coins <= 11; ++coins) {
        PlayerPrefs::SetInt("coins", coins);
        ASSERT_TRUE(PlayerPrefs::Backup());
    }
    PlayerPrefs::Close();
    const std::vector<fs::path> backups = PlayerPrefs::Backups(dir.Path());
    ASSERT_EQ(backups.size(), static_cast<size_t>(PlayerPrefs::BACKUPS_KEPT));
    // Newest first; each holds the value written just before it was taken.
    for (size_t i = 0; i < backups.size(); ++i) EXPECT_EQ(CoinsIn(backups[i]), 11 - static_cast<int>(i)) << i;
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path() / PlayerPrefs::BackupFolder))
        ++files;
    EXPECT_EQ(files, backups.size()) << "temporary or extra files left in the backup folder";
}

TEST(PlayerPrefsBackup, OrderFollowsTheSequenceNotTheClockAndIgnoresForeignFiles) {
    testsupport::TempDir dir;
    const fs::path folder = dir.Path() / PlayerPrefs::BackupFolder;
    testsupport::WriteFile(folder / "PlayerPrefs-000009-20991231-235959.db", "x");
    testsupport::WriteFile(folder / "PlayerPrefs-000010-20000101-000000.db", "x");
    testsupport::WriteFile(folder / "notes.txt", "x");
    testsupport::WriteFile(folder / "PlayerPrefs-abc.db", "x");
    testsupport::WriteFile(folder / ".PlayerPrefs-000011-20000101-000000.db.tmp", "x");
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    ASSERT_TRUE(PlayerPrefs::Backup());
    PlayerPrefs::Close();
    const std::vector<fs::path> backups = PlayerPrefs::Backups(dir.Path());
    ASSERT_EQ(backups.size(), 3u);
    EXPECT_TRUE(backups[0].filename().string().starts_with("PlayerPrefs-000011-")) << backups[0];
    EXPECT_EQ(backups[1].filename(), "PlayerPrefs-000010-20000101-000000.db");
    EXPECT_FALSE(fs::exists(folder / ".PlayerPrefs-000011-20000101-000000.db.tmp"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
}

TEST(PlayerPrefsBackup, ABackupThatCannotBeWrittenIsAWarningAndTheStoreGoesOn) {
    testsupport::TempDir dir;
    EXPECT_FALSE(PlayerPrefs::Backup()) << "no store open";
    // A file where the backup folder should be.
    testsupport::WriteFile(dir.Path() / PlayerPrefs::BackupFolder, "not a folder");
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    PlayerPrefs::SetInt("coins", 9);
    engine::LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Backup());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "backup into"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_TRUE(PlayerPrefs::Saving());
    EXPECT_EQ(PlayerPrefs::PendingCount(), 0u) << "the backup still committed the pending write";
    PlayerPrefs::Close();
    EXPECT_TRUE(PlayerPrefs::Backups(dir.Path()).empty());
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 9);
    PlayerPrefs::Close();
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path& file)> damage;
};

// Every way of damaging the store restores the newest good backup whole, keeps the damaged file
// aside byte for byte, and leaves the backups as they were.
TEST(PlayerPrefsBackup, ADamagedStoreIsRestoredFromTheNewestGoodBackup) {
    const DamageCase cases[] = {
        {"truncated to half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        {"truncated to nothing", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"overwritten with noise",
         [](const fs::path& f) {
             std::string noise(fs::file_size(f), '\0');
             uint32_t x = 12345;
             for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
             testsupport::WriteFile(f, noise);
         }},
        {"a bad page", [](const fs::path& f) { Overwrite(f, 4096 * 3 + 100, std::string(600, '\xA5')); }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
        for (int i = 0; i < 600; ++i)
            PlayerPrefs::SetString("row" + std::to_string(1000 + i), std::string(100, 'r'));
        PlayerPrefs::SetInt("coins", 1);
        ASSERT_TRUE(PlayerPrefs::Backup());
        PlayerPrefs::SetInt("coins", 2);
        PlayerPrefs::SetFloat("speed", 1.5f);
        ASSERT_TRUE(PlayerPrefs::Backup());
        PlayerPrefs::SetInt("coins", 3);  // after the last backup: lost with the damaged file
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
        const fs::path file = dir.Path() / PlayerPrefs::FileName;
        c.damage(file);
        const std::string damaged = ReadBytes(file);
        const std::vector<fs::path> backups = PlayerPrefs::Backups(dir.Path());
        const std::string newest = ReadBytes(backups.front());

        ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
        EXPECT_TRUE(PlayerPrefs::Saving());
        EXPECT_EQ(PlayerPrefs::RestoredFrom(), backups.front().filename().string());
        EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 2);
        EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 1.5f);
        EXPECT_EQ(PlayerPrefs::GetString("row1000"), std::string(100, 'r'));
        EXPECT_EQ(PlayerPrefs::GetString("row1599"), std::string(100, 'r'));
        PlayerPrefs::SetInt("coins", 4);
        PlayerPrefs::Close();

        const std::vector<std::string> aside = AsideFiles(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(dir.Path() / aside[0]), damaged) << "the damaged file was not kept as it was";
        EXPECT_EQ(PlayerPrefs::Backups(dir.Path()), backups);
        EXPECT_EQ(ReadBytes(backups.front()), newest) << "restoring changed the backup";
        ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
        EXPECT_EQ(PlayerPrefs::RestoredFrom(), "");
        EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 4) << "the restored store does not keep new writes";
        PlayerPrefs::Close();
    }
}

// Characters an SQLite URI gives a meaning to, in the data directory's name.
TEST(PlayerPrefsBackup, RestoresInADirectoryWhoseNameHoldsUriCharacters) {
    testsupport::TempDir tmp;
    const fs::path dir = tmp.Path() / "odd ?name#1 100%";
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    PlayerPrefs::SetInt("coins", 8);
    ASSERT_TRUE(PlayerPrefs::Backup());
    PlayerPrefs::Close();
    testsupport::WriteFile(dir / PlayerPrefs::FileName, std::string(8192, 'x'));
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    EXPECT_NE(PlayerPrefs::RestoredFrom(), "");
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 8);
    PlayerPrefs::Close();
}

TEST(PlayerPrefsBackup, ADamagedNewestBackupIsSkippedAndWithoutAGoodOneTheStoreStartsEmpty) {
    testsupport::TempDir dir;
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    PlayerPrefs::SetInt("coins", 1);
    ASSERT_TRUE(PlayerPrefs::Backup());
    PlayerPrefs::SetInt("coins", 2);
    ASSERT_TRUE(PlayerPrefs::Backup());
    PlayerPrefs::Close();
    const fs::path file = dir.Path() / PlayerPrefs::FileName;
    std::vector<fs::path> backups = PlayerPrefs::Backups(dir.Path());
    fs::resize_file(backups[0], fs::file_size(backups[0]) / 2);
    testsupport::WriteFile(file, std::string(8192, 'x'));
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    EXPECT_EQ(PlayerPrefs::RestoredFrom(), backups[1].filename().string());
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 1);
    PlayerPrefs::Close();

    testsupport::WriteFile(backups[1], "not a database either");
    testsupport::WriteFile(file, std::string(8192, 'x'));
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    EXPECT_EQ(PlayerPrefs::RestoredFrom(), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_TRUE(PlayerPrefs::Saving());
    PlayerPrefs::Close();
    EXPECT_EQ(AsideFiles(dir.Path()).size(), 2u);
}

// An empty file is a new store, unless a backup shows there was a saved game.
TEST(PlayerPrefsBackup, AnEmptyFileIsDamageOnlyWhenABackupExists) {
    testsupport::TempDir dir;
    const fs::path file = dir.Path() / PlayerPrefs::FileName;
    testsupport::WriteFile(file, "");
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    EXPECT_EQ(PlayerPrefs::RestoredFrom(), "");
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::Close();
    EXPECT_TRUE(AsideFiles(dir.Path()).empty());
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 5);
    PlayerPrefs::Close();
}

TEST(PlayerPrefsBackup, ReplaceAllSwapsEveryKeyInOneCommit) {
    testsupport::TempDir dir;
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    PlayerPrefs::SetInt("old", 1);
    PlayerPrefs::SetString("kept", "before");
    PlayerPrefs::EndFrame();
    ASSERT_TRUE(PlayerPrefs::ReplaceAll({{"kept", std::string("after")}, {"f", 0.25f}, {"i", -7}}));
    EXPECT_EQ(PlayerPrefs::PendingCount(), 0u);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    const std::vector<PlayerPrefs::Item> all = PlayerPrefs::All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "f");
    EXPECT_EQ(std::get<float>(all[0].value), 0.25f);
    EXPECT_EQ(all[1].key, "i");
    EXPECT_EQ(std::get<std::int32_t>(all[1].value), -7);
    EXPECT_EQ(all[2].key, "kept");
    EXPECT_EQ(std::get<std::string>(all[2].value), "after");
    PlayerPrefs::Close();
}

}  // namespace
