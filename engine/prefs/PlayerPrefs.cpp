#include "engine/prefs/PlayerPrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/SystemClock.h"

namespace engine {
namespace {

using Value = std::variant<std::int32_t, float, std::string>;
// These numbers are stored in the kind column, so changing one would make existing files load with
// the wrong type.
enum Kind { KindInt = 0, KindFloat = 1, KindString = 2 };

// Together with equal_to<>, is_transparent lets find take a string_view without building a
// std::string. It works because a string and a view of the same characters hash alike.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
template <typename V>
using Map = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

// A key's value as the game sees it; a deleted key stays as an absent entry until its deletion is
// committed. Entries are map nodes, so the dirty list can point at them.
struct Entry {
    Value value;
    bool present = true;
    // True exactly while the node is on Store::dirty, which keeps a key from being listed twice.
    bool dirty = false;
};

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    Map<Entry> values;
    std::vector<Map<Entry>::value_type*> dirty;  // entries written since the last commit
    bool clearAll = false;
    bool failing = false;  // the last commit failed; logged once until one succeeds
    std::string path;      // the database file, once Open was called
    std::filesystem::path dataDir;
    std::string restored;  // the backup the last Open restored
    std::string problem;   // why writes do not reach the file; empty while they do
    int openWaitMs = 2000;
    bool syncAtFrameEnd = false;  // a Save came while a frame ran
};

// How long a frame's commit waits for a lock: a stalled frame is worse than a commit retried at
// the next one. Once commits fail they are retried every frame without waiting, so a lock held
// for long does not slow every frame down.
constexpr int COMMIT_WAIT_MS = 100;

int FrameWaitMs(const Store& s) {
    return s.failing ? 0 : COMMIT_WAIT_MS;
}

Store& S() {
    static Store store;
    return store;
}

// What an SQLite result code means for the data on disk.
enum class Fault { None, Corrupt, Busy, ReadOnly, CantOpen, Full, Other };

Fault Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return Fault::None;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Fault::Corrupt;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Fault::Busy;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return Fault::ReadOnly;
        case SQLITE_CANTOPEN:
            return Fault::CantOpen;
        case SQLITE_FULL:
            return Fault::Full;
        default:
            return Fault::Other;
    }
}

// One line on why path is not being written, from the failing result code and SQLite's message.
std::string Describe(const std::string& path, int rc, const std::string& message) {
    switch (Classify(rc)) {
        case Fault::Busy:
            return path + " is locked by another program (" + message + ")";
        case Fault::ReadOnly:
            if (rc == SQLITE_READONLY_DIRECTORY)
                return path + " cannot be written: its directory is read-only";
            return path + " is read-only (" + message + ")";
        case Fault::CantOpen:
            return path + " cannot be opened or created; is its directory writable? (" + message + ")";
        case Fault::Full:
            return "the disk holding " + path + " is full (" + message + ")";
        default:
            return path + ": " + message;
    }
}

// The outcome of one step: an SQLite result code other than SQLITE_OK, and its message.
struct Failure {
    int rc = SQLITE_OK;
    std::string message;
    explicit operator bool() const { return rc != SQLITE_OK; }
};

Failure Fail(sqlite3* db, int rc) {
    if (rc == SQLITE_OK) rc = SQLITE_ERROR;
    return {rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

// Runs sql; the failure is returned, not logged, so callers decide how often to say it.
Failure Run(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Failure{} : Fail(db, rc);
}

// Runs a pragma that answers one row; its first column goes to out.
Failure Pragma(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &q, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(q, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    }
    Failure f = rc == SQLITE_OK || rc == SQLITE_DONE ? Failure{} : Fail(db, rc);
    sqlite3_finalize(q);
    return f;
}

// Statements are finalized first because sqlite3_close refuses a connection that still has some.
// Each call accepts null, so this also cleans up a half-finished open.
void CloseDb(Store& s) {
    sqlite3_finalize(s.upsert);
    sqlite3_finalize(s.erase);
    sqlite3_close(s.db);
    s.upsert = s.erase = nullptr;
    s.db = nullptr;
}

// Reads every row of db into out, except keys already in written; nothing when skip (a DeleteAll
// is pending).
Failure Scan(sqlite3* db, const Map<Entry>& written, bool skip, Map<Entry>& out) {
    if (skip) return {};
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &q, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc);
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(q, 0)), sqlite3_column_bytes(q, 0));
        if (written.find(key) != written.end()) continue;
        Value v;
        switch (sqlite3_column_int(q, 1)) {
            case KindInt: {
                // A wider integer (written by something else) reads as the nearest 32-bit one.
                sqlite3_int64 wide = sqlite3_column_int64(q, 2);
                sqlite3_int64 clamped = std::clamp<sqlite3_int64>(
                    wide, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
                if (clamped != wide)
                    Log::Error("PlayerPrefs: stored integer of \"" + key + "\" is outside 32 bits: " +
                               std::to_string(wide) + "; using " + std::to_string(clamped));
                v = static_cast<std::int32_t>(clamped);
                break;
            }
            case KindFloat:
                // SQLite keeps a NaN as NULL.
                v = sqlite3_column_type(q, 2) == SQLITE_NULL
                        ? std::numeric_limits<float>::quiet_NaN()
                        : static_cast<float>(sqlite3_column_double(q, 2));
                break;
            default: {
                const char* text = static_cast<const char*>(sqlite3_column_blob(q, 2));
                v = std::string(text ? text : "", sqlite3_column_bytes(q, 2));
            }
        }
        out.emplace(std::move(key), Entry{std::move(v), true, false});
    }
    Failure f = rc == SQLITE_DONE ? Failure{} : Fail(db, rc);
    sqlite3_finalize(q);
    return f;
}

// Opens and loads the database for writing; on failure nothing stays open. Writes made before the
// store was opened (memory-only phase) stay on top of what is loaded; a DeleteAll made then drops
// the stored rows. Rows join the store only once the whole table has been read, so a scan that
// fails half way leaves nothing of the file behind.
Failure OpenDb(Store& s, const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (s.db) sqlite3_extended_result_codes(s.db, 1);
    Failure f = rc == SQLITE_OK ? Failure{} : Fail(s.db, rc);
    // SQLite quietly opens a write-protected file read-only.
    if (!f && sqlite3_db_readonly(s.db, "main") == 1) f = {SQLITE_READONLY, "the file is write-protected"};
    if (!f) {
        sqlite3_busy_timeout(s.db, s.openWaitMs);
        std::string mode;
        f = Pragma(s.db, "PRAGMA journal_mode=WAL", mode);
        if (!f && mode != "wal") f = {SQLITE_ERROR, "the write-ahead log cannot be used (mode " + mode + ")"};
    }
    if (!f) f = Run(s.db, "PRAGMA synchronous=NORMAL");
    if (!f) {
        std::string verdict;
        f = Pragma(s.db, "PRAGMA integrity_check(1)", verdict);
        if (!f && verdict != "ok") f = {SQLITE_CORRUPT, "integrity check: " + verdict};
    }
    if (!f)
        f = Run(
            s.db,
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
            "WITHOUT ROWID");
    Map<Entry> loaded;
    if (!f) f = Scan(s.db, s.values, s.clearAll, loaded);
    if (!f &&
        (rc = sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
                                 -1, &s.upsert, nullptr)) != SQLITE_OK)
        f = Fail(s.db, rc);
    if (!f && (rc = sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1", -1, &s.erase, nullptr)) !=
                  SQLITE_OK)
        f = Fail(s.db, rc);
    if (f) {
        // A damaged file is left as it was found, its log included, for whoever inspects it.
        if (s.db && Classify(f.rc) == Fault::Corrupt)
            sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        CloseDb(s);
        return f;
    }
    sqlite3_busy_timeout(s.db, COMMIT_WAIT_MS);
    s.values.merge(loaded);
    return {};
}

// An SQLite URI for file: the characters a URI gives a meaning to are escaped, so any path opens.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// fsync of a file or a directory; false when it cannot be opened or synced.
bool SyncPath(const std::filesystem::path& p, bool directory) {
    int fd = open(p.c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

// Backups are "PlayerPrefs-<sequence>-<local time>.db"; the sequence orders them, since the wall
// clock may go backwards between runs.
constexpr std::string_view BACKUP_PREFIX = "PlayerPrefs-";
constexpr std::string_view BACKUP_SUFFIX = ".db";

std::optional<std::uint64_t> BackupSequence(const std::string& name) {
    if (!name.starts_with(BACKUP_PREFIX) || !name.ends_with(BACKUP_SUFFIX)) return std::nullopt;
    std::uint64_t seq = 0;
    size_t i = BACKUP_PREFIX.size(), digits = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && digits < 12; ++i, ++digits)
        seq = seq * 10 + static_cast<std::uint64_t>(name[i] - '0');
    if (digits == 0 || i >= name.size() || (name[i] != '-' && name[i] != '.')) return std::nullopt;
    return seq;
}

std::string LocalStamp() {
    DateTime t = SystemClock::LocalTime();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return stamp;
}

// True when file is a whole store: it opens, passes its integrity check and has the prefs table.
// Opened as immutable, so checking leaves nothing beside it.
bool IsGoodStore(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    const std::string uri = FileUri(file, "mode=ro&immutable=1");
    bool ok = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
    std::string verdict, rows;
    ok = ok && !Pragma(db, "PRAGMA integrity_check(1)", verdict) && verdict == "ok" &&
         !Pragma(db, "SELECT count(*) FROM prefs", rows);
    sqlite3_close(db);
    return ok;
}

// Copies the newest good backup of dataDir to file (absent: it was moved aside) through a
// temporary name, synced. The backup's name, or "" when none was good or the copy failed.
std::string RestoreNewest(const std::filesystem::path& dataDir, const std::filesystem::path& file) {
    std::error_code ec;
    for (const std::filesystem::path& backup : PlayerPrefs::Backups(dataDir)) {
        if (!IsGoodStore(backup)) {
            Log::Warning("PlayerPrefs: backup " + backup.filename().string() + " is damaged too; skipped");
            continue;
        }
        std::filesystem::path tmp = file;
        tmp += ".restoring";
        std::filesystem::remove(tmp, ec);
        if (!std::filesystem::copy_file(backup, tmp, ec) || !SyncPath(tmp, false) ||
            renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) != 0) {
            Log::Error("PlayerPrefs: backup " + backup.filename().string() + " cannot be copied to " +
                       file.string() + ": " + (ec ? ec.message() : std::strerror(errno)));
            std::filesystem::remove(tmp, ec);
            return "";
        }
        SyncPath(dataDir, true);
        return backup.filename().string();
    }
    return "";
}

// A database file cut to nothing with no log beside it, while backups exist: what a truncation
// leaves, since a store that was ever backed up has had its log checkpointed into the file.
bool CutToNothing(const std::filesystem::path& dataDir, const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path wal = file;
    wal += "-wal";
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size != 0) return false;
    const auto walSize = std::filesystem::file_size(wal, ec);
    if (!ec && walSize != 0) return false;
    return !PlayerPrefs::Backups(dataDir).empty();
}

// Loads what a database that cannot be written still gives a reader; nothing on failure. Without
// a log beside it the file is complete, so it is read even where its directory refuses the
// reader's shared-memory index.
void LoadReadOnly(Store& s, const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::filesystem::path wal = file;
    wal += "-wal";
    std::vector<std::string> uris = {FileUri(file, "mode=ro")};
    if (!std::filesystem::exists(wal, ec)) uris.push_back(FileUri(file, "mode=ro&immutable=1"));
    for (const std::string& uri : uris) {
        sqlite3* db = nullptr;
        Map<Entry> loaded;
        bool ok =
            sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_busy_timeout(db, COMMIT_WAIT_MS);
            ok = !Scan(db, s.values, s.clearAll, loaded);
        }
        sqlite3_close(db);
        if (ok) {
            s.values.merge(loaded);
            return;
        }
    }
}

std::filesystem::path WithSuffix(std::filesystem::path p, const char* suffix) {
    p += suffix;
    return p;
}

// Renames file, and the log and index beside it, to a new "<file>.corrupt-<local time>[-n]" that
// no earlier file holds. The log moves first and comes back when the file cannot follow: a log
// left beside the empty database that replaces this one would be replayed into it. False (errno
// set) when the file could not be moved.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside) {
    const std::string stamp = LocalStamp();
    constexpr const char* SIDE_FILES[] = {"-wal", "-shm"};
    for (int n = 1; n < 1000; ++n) {
        aside = file;
        aside += std::string(".corrupt-") + stamp + (n > 1 ? "-" + std::to_string(n) : "");
        std::error_code ec;
        if (std::filesystem::exists(aside, ec) || std::filesystem::exists(WithSuffix(aside, "-wal"), ec) ||
            std::filesystem::exists(WithSuffix(aside, "-shm"), ec))
            continue;
        std::vector<const char*> moved;
        bool sideMoved = true;
        for (const char* suffix : SIDE_FILES) {
            const std::filesystem::path from = WithSuffix(file, suffix);
            if (!std::filesystem::exists(from, ec)) continue;
            if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, WithSuffix(aside, suffix).c_str(),
                          RENAME_NOREPLACE) != 0) {
                sideMoved = false;
                break;
            }
            moved.push_back(suffix);
        }
        if (sideMoved && renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        const int err = errno;
        for (const char* suffix : moved)
            renameat2(AT_FDCWD, WithSuffix(aside, suffix).c_str(), AT_FDCWD, WithSuffix(file, suffix).c_str(),
                      RENAME_NOREPLACE);
        errno = err;
        if (err != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

// Commits the pending writes, waiting up to waitMs for a lock another connection holds.
bool Commit(Store& s, int waitMs) {
    if (!s.db || (s.dirty.empty() && !s.clearAll)) return true;
    sqlite3_busy_timeout(s.db, waitMs);
    // Keys in order: neighbouring rows share b-tree pages.
    std::sort(s.dirty.begin(), s.dirty.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    Failure f = Run(s.db, "BEGIN IMMEDIATE");
    if (!f && s.clearAll) f = Run(s.db, "DELETE FROM prefs");
    for (size_t i = 0; !f && i < s.dirty.size(); ++i) {
        const std::string& key = s.dirty[i]->first;
        const Entry& e = s.dirty[i]->second;
        sqlite3_stmt* st = e.present ? s.upsert : s.erase;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (e.present) {
            if (auto iv = std::get_if<std::int32_t>(&e.value)) {
                sqlite3_bind_int(st, 2, KindInt);
                sqlite3_bind_int(st, 3, *iv);
            } else if (auto fv = std::get_if<float>(&e.value)) {
                sqlite3_bind_int(st, 2, KindFloat);
                sqlite3_bind_double(st, 3, *fv);
            } else {
                const std::string& text = std::get<std::string>(e.value);
                sqlite3_bind_int(st, 2, KindString);
                sqlite3_bind_text(st, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) f = Fail(s.db, rc);
        sqlite3_reset(st);
    }
    if (!f) f = Run(s.db, "COMMIT");
    if (f) {
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!s.failing) {
            s.problem = Describe(s.path, f.rc, f.message);
            Log::Error("PlayerPrefs: commits fail: " + s.problem +
                       "; writes are kept and retried every frame");
        }
        s.failing = true;
        return false;
    }
    if (s.failing) {
        Log::Warning("PlayerPrefs: commits to " + s.path + " work again");
        s.failing = false;
        s.problem.clear();
    }
    for (auto* node : s.dirty) {
        node->second.dirty = false;
        if (!node->second.present) s.values.erase(s.values.find(node->first));
    }
    s.dirty.clear();
    s.clearAll = false;
    return true;
}

// Lists a key once per commit: five writes to one key in a frame become one row write with the
// last value.
void MarkDirty(Store& s, Map<Entry>::iterator it) {
    if (!it->second.dirty) {
        it->second.dirty = true;
        s.dirty.push_back(&*it);
    }
}

// Shared by the setters; T must be one of Value's alternatives. Writing to an entry awaiting
// deletion revives it, so the commit upserts the key instead of erasing it.
template <typename T>
bool Put(std::string_view key, T value) {
    if (key.empty()) return false;
    Store& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        it = s.values.emplace(std::string(key), Entry{Value(std::move(value)), true, false}).first;
    } else {
        it->second.value = Value(std::move(value));
        it->second.present = true;
    }
    MarkDirty(s, it);
    return true;
}

// Returns a pointer into the map, valid until the entry is changed or removed; the getters copy
// from it at once. An absent key gives null silently, a key of another kind gives null with an
// error line.
template <typename T>
const T* Lookup(std::string_view key, const char* wanted) {
    Store& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end() || !it->second.present) return nullptr;
    const T* v = std::get_if<T>(&it->second.value);
    if (!v) Log::Error("PlayerPrefs: \"" + std::string(key) + "\" does not hold " + wanted);
    return v;
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& dataDir) {
    Store& s = S();
    if (s.db) Close();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path file = dataDir / FileName;
    s.path = file.string();
    s.dataDir = dataDir;
    s.restored.clear();
    s.failing = false;
    Failure f =
        CutToNothing(dataDir, file) ? Failure{SQLITE_CORRUPT, "the file is empty"} : OpenDb(s, s.path);
    if (f && Classify(f.rc) == Fault::Corrupt) {
        std::filesystem::path aside;
        if (MoveAside(file, aside)) {
            s.restored = RestoreNewest(dataDir, file);
            Log::Error("PlayerPrefs: " + s.path + " is unreadable (" + f.message + "); moved to " +
                       aside.filename().string() + " and replaced by " +
                       (s.restored.empty() ? std::string("an empty store") : "the backup " + s.restored));
            f = OpenDb(s, s.path);
            if (f && !s.restored.empty()) {
                // The copy of a backup that checked good fails to open: start empty rather than not at all.
                Log::Error("PlayerPrefs: the restored backup cannot be opened (" + f.message +
                           "); starting empty");
                std::error_code rm;
                for (const char* suffix : {"", "-wal", "-shm"})
                    std::filesystem::remove(WithSuffix(file, suffix), rm);
                s.restored.clear();
                f = OpenDb(s, s.path);
            }
        } else {
            f.message = "damaged (" + f.message + ") and cannot be moved aside: " + std::strerror(errno);
        }
    }
    if (!f) {
        s.problem.clear();
        return true;
    }
    s.problem = Describe(s.path, f.rc, f.message);
    Log::Error("PlayerPrefs: " + s.problem + "; progress is not being saved");
    if (Classify(f.rc) != Fault::Busy && Classify(f.rc) != Fault::Corrupt) LoadReadOnly(s, file);
    return false;
}

void PlayerPrefs::Close() {
    Store& s = S();
    if (s.db) {
        // The last chance to save waits as long as opening does.
        if (!Commit(s, s.openWaitMs))
            Log::Error("PlayerPrefs: closed with " + std::to_string(PendingCount()) +
                       " write(s) that never reached " + s.path + ": " + s.problem);
        CloseDb(s);
    }
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.failing = false;
    s.path.clear();
    s.dataDir.clear();
    s.restored.clear();
    s.problem.clear();
    s.syncAtFrameEnd = false;
}

std::string PlayerPrefs::RestoredFrom() {
    return S().restored;
}

bool PlayerPrefs::Saving() {
    const Store& s = S();
    return s.db != nullptr && !s.failing;
}

std::string PlayerPrefs::Problem() {
    const Store& s = S();
    if (!s.db && s.problem.empty()) return "the preference store is not open";
    return s.problem;
}

void PlayerPrefs::SetOpenWait(std::chrono::milliseconds wait) {
    S().openWaitMs = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, 60'000));
}

bool PlayerPrefs::IsOpen() {
    return S().db != nullptr;
}

bool PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    return Put(key, value);
}
bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    return Put(key, value);
}
bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    return Put(key, std::string(value));
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t def) {
    const std::int32_t* v = Lookup<std::int32_t>(key, "an integer");
    return v ? *v : def;
}

std::optional<std::int32_t> PlayerPrefs::TryGetInt(std::string_view key) {
    const std::int32_t* v = Lookup<std::int32_t>(key, "an integer");
    if (!v) return std::nullopt;
    return *v;
}

float PlayerPrefs::GetFloat(std::string_view key, float def) {
    const float* v = Lookup<float>(key, "a float");
    return v ? *v : def;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    const std::string* v = Lookup<std::string>(key, "a text");
    return v ? *v : std::string(def);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    auto it = S().values.find(key);
    return it != S().values.end() && it->second.present;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end() || !it->second.present) return;
    it->second.present = false;
    it->second.value = Value();
    MarkDirty(s, it);
}

// Dirty pointers refer to nodes in values, so both are cleared together. Values set afterwards
// survive, because the commit wipes the table first and then writes them.
void PlayerPrefs::DeleteAll() {
    Store& s = S();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = true;
}

namespace {

// Copies the log into the database file and syncs it, so saved values survive a power loss. The
// committed log already survives a crash, so a failed checkpoint is a warning only.
bool Sync(Store& s) {
    s.syncAtFrameEnd = false;
    Failure f = Run(s.db, "PRAGMA wal_checkpoint(TRUNCATE)");
    if (f) Log::Warning("PlayerPrefs: checkpoint of " + s.path + " failed: " + f.message);
    return !f;
}

}  // namespace

bool PlayerPrefs::Save() {
    Store& s = S();
    if (!s.db) return true;
    // A commit in the middle of a frame would hold only part of its writes (a level without its
    // experience, coins without the hangar record): the frame's end commits and syncs instead.
    if (Engine* e = Engine::Current(); e && e->inFrame()) {
        s.syncAtFrameEnd = true;
        return true;
    }
    return Commit(s, FrameWaitMs(s)) && Sync(s);
}

void PlayerPrefs::EndFrame() {
    Store& s = S();
    if (Commit(s, FrameWaitMs(s)) && s.syncAtFrameEnd && s.db) Sync(s);
}

std::size_t PlayerPrefs::PendingCount() {
    const Store& s = S();
    // A pending DeleteAll counts as one: DeleteAll followed by setting two keys gives 3.
    return s.dirty.size() + (s.clearAll ? 1 : 0);
}

std::vector<std::filesystem::path> PlayerPrefs::Backups(const std::filesystem::path& dataDir) {
    std::vector<std::pair<std::uint64_t, std::filesystem::path>> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dataDir / BackupFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (auto seq = BackupSequence(it->path().filename().string()); seq && it->is_regular_file(ec))
            found.emplace_back(*seq, it->path());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::filesystem::path> out;
    for (auto& [seq, path] : found) out.push_back(std::move(path));
    return out;
}

bool PlayerPrefs::Backup() {
    Store& s = S();
    if (!s.db) {
        Log::Warning("PlayerPrefs: no backup: the store is not open");
        return false;
    }
    // A commit that fails leaves the committed state, which is what the backup copies. The
    // checkpoint makes the database file whole on its own, as its backup is.
    if (Commit(s, FrameWaitMs(s))) Sync(s);
    const std::filesystem::path dir = s.dataDir / BackupFolder;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Left-overs of a backup cut off by a crash.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".tmp") std::filesystem::remove(it->path(), ec);
    const std::vector<std::filesystem::path> existing = Backups(s.dataDir);
    const std::uint64_t seq =
        existing.empty() ? 1 : *BackupSequence(existing.front().filename().string()) + 1;
    char number[16];
    std::snprintf(number, sizeof number, "%06llu", static_cast<unsigned long long>(seq));
    const std::string name =
        std::string(BACKUP_PREFIX) + number + "-" + LocalStamp() + std::string(BACKUP_SUFFIX);
    const std::filesystem::path tmp = dir / ("." + name + ".tmp");
    const std::filesystem::path target = dir / name;

    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* copy = sqlite3_backup_init(dst, "main", s.db, "main");
        if (copy) {
            sqlite3_backup_step(copy, -1);
            sqlite3_backup_finish(copy);
        }
        rc = sqlite3_errcode(dst);
    }
    std::string message = dst ? sqlite3_errmsg(dst) : sqlite3_errstr(rc);
    sqlite3_close(dst);
    bool ok = rc == SQLITE_OK && SyncPath(tmp, false);
    if (ok && renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        ok = false;
        message = std::strerror(errno);
    }
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        Log::Warning("PlayerPrefs: backup into " + dir.string() + " failed: " + message);
        return false;
    }
    SyncPath(dir, true);
    const std::vector<std::filesystem::path> all = Backups(s.dataDir);
    for (size_t i = BACKUPS_KEPT; i < all.size(); ++i) std::filesystem::remove(all[i], ec);
    Log::Info("PlayerPrefs: backup " + name);
    return true;
}

std::vector<PlayerPrefs::Item> PlayerPrefs::All() {
    std::vector<Item> out;
    for (const auto& [key, entry] : S().values)
        if (entry.present) out.push_back({key, entry.value});
    std::sort(out.begin(), out.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    return out;
}

bool PlayerPrefs::ReplaceAll(const std::vector<Item>& items) {
    DeleteAll();
    for (const Item& item : items) std::visit([&](const auto& v) { Put(item.key, v); }, item.value);
    Store& s = S();
    if (!s.db) return false;
    if (Commit(s, s.openWaitMs)) return Sync(s);
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    Map<Entry> loaded;
    if (!Scan(s.db, s.values, false, loaded)) s.values.merge(loaded);
    return false;
}

}  // namespace engine
