#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The platform preference store: a persistent map from text keys to an integer, a float or a text,
// kept in one SQLite database (write-ahead log) in the data directory. Main thread only.
//
// Reads come from an in-memory copy. Writes are collected and committed in one transaction by
// EndFrame (the loop's end-of-frame hook), so a value is in the database when the frame that wrote
// it ends; a killed process loses at most the current frame's writes and never leaves the file
// unreadable. Save also checkpoints the log into the database file with a sync, so saved values
// survive a power loss too. Until Open succeeds the store lives in memory only.
class PlayerPrefs {
public:
    // The database file's name inside the data directory.
    static constexpr const char* FileName = "PlayerPrefs.db";

    // The folder of the rolling backups inside the data directory.
    static constexpr const char* BackupFolder = "backups";
    // How many backups Backup keeps (the newest).
    static constexpr int BACKUPS_KEPT = 8;

    // A stored value of one of the three kinds.
    using Value = std::variant<std::int32_t, float, std::string>;
    struct Item {
        std::string key;
        Value value;
    };

    // Commits and closes any open store, then opens (creating) dataDir/FileName and loads it. Only
    // a file SQLite reports as not a database, or one that fails its integrity check, is moved
    // aside (with its log) to a new FileName + ".corrupt-<local time>" name, never over an earlier
    // one; an error line says so. A database file cut to nothing (no log beside it) while a backup
    // exists counts as damaged too. The damaged file is replaced by a copy of the newest backup
    // that passes its own integrity check (RestoredFrom names it), else by an empty database.
    // Any other failure (a lock
    // held past the open wait, a read-only file or directory, a full disk) leaves every file as it
    // is and returns false: the store then runs memory-only, holding what could be read from the
    // file (Problem says why). True when the database is open for writing.
    static bool Open(const std::filesystem::path& dataDir);
    // Commits pending writes and closes; the store is then empty and memory-only again. Writes that
    // still cannot be committed are lost, with an error line that counts them.
    static void Close();
    static bool IsOpen();
    // True while writes reach the database: it is open and its last commit went through.
    static bool Saving();
    // Why writes do not reach the database, one line of English ("" while Saving).
    static std::string Problem();
    // The file name of the backup the last Open restored; "" when it restored none.
    static std::string RestoredFrom();
    // How long Open waits for a lock another connection holds before it gives up (default 2 s).
    static void SetOpenWait(std::chrono::milliseconds wait);

    // Setters replace any value of any kind under the key; false only for an empty key.
    static bool SetInt(std::string_view key, std::int32_t value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    // The stored value, or def when the key is absent. A key holding another kind also gives def,
    // with an error line.
    static std::int32_t GetInt(std::string_view key, std::int32_t def = 0);
    // The stored integer; nothing when the key is absent or (with an error line) holds another kind.
    static std::optional<std::int32_t> TryGetInt(std::string_view key);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Commits pending writes and syncs them into the database file. False when a commit failed
    // (the writes stay pending and are retried at the next frame end). Called while an engine
    // frame runs, it only asks that frame's end to commit and sync, so every commit holds whole
    // frames.
    static bool Save();
    // End-of-frame hook: commits this frame's writes in one transaction (nothing when none), and
    // syncs when a Save came during the frame. A failing commit keeps the writes for the next
    // frame; one error line when commits start failing and one warning line when they work again.
    static void EndFrame();
    // Number of writes not yet committed.
    static std::size_t PendingCount();

    // Commits pending writes and copies the open database with SQLite's online backup into a new
    // file of dataDir/BackupFolder: written under a temporary name, synced, then renamed, so a
    // backup file is always whole. Then only the newest BACKUPS_KEPT backups stay. False (with a
    // warning line) when the store is not open for writing or the copy fails; the store itself is
    // never changed by a backup.
    static bool Backup();
    // The backups in dataDir, newest first.
    static std::vector<std::filesystem::path> Backups(const std::filesystem::path& dataDir);

    // Every present key with its value, in key order.
    static std::vector<Item> All();
    // Replaces every key by items in one commit, synced. False when the commit fails: the store then
    // holds again what its database holds, and nothing is left pending.
    static bool ReplaceAll(const std::vector<Item>& items);
};

}  // namespace engine
