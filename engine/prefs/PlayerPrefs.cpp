#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Value = std::variant<std::int32_t, float, std::string>;
enum Kind { KindInt = 0, KindFloat = 1, KindString = 2 };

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
};

Store& S() {
    static Store store;
    return store;
}

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        Log::Error(std::string("PlayerPrefs: ") + sql + ": " + (err ? err : sqlite3_errstr(rc)));
        sqlite3_free(err);
        return false;
    }
    return true;
}

void CloseDb(Store& s) {
    sqlite3_finalize(s.upsert);
    sqlite3_finalize(s.erase);
    sqlite3_close(s.db);
    s.upsert = s.erase = nullptr;
    s.db = nullptr;
}

// Opens and loads the database; false leaves nothing open.
bool OpenDb(Store& s, const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Log::Error("PlayerPrefs: cannot open " + path + ": " + sqlite3_errmsg(s.db));
        CloseDb(s);
        return false;
    }
    sqlite3_busy_timeout(s.db, 1000);
    if (!Exec(s.db, "PRAGMA journal_mode=WAL") || !Exec(s.db, "PRAGMA synchronous=NORMAL") ||
        !Exec(s.db,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
              "WITHOUT ROWID")) {
        CloseDb(s);
        return false;
    }
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(s.db, "SELECT key, kind, value FROM prefs", -1, &q, nullptr) != SQLITE_OK) {
        CloseDb(s);
        return false;
    }
    // Writes made before the store was opened (memory-only phase) stay on top of what is loaded;
    // a DeleteAll made then drops the stored rows. Rows join the store only once the whole table
    // has been read, so a scan that fails half way leaves nothing of the file behind.
    Map<Entry> loaded;
    int rc = SQLITE_DONE;
    while (!s.clearAll && (rc = sqlite3_step(q)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(q, 0)), sqlite3_column_bytes(q, 0));
        if (s.values.find(key) != s.values.end()) continue;
        Value v;
        switch (sqlite3_column_int(q, 1)) {
            case KindInt:
                v = static_cast<std::int32_t>(sqlite3_column_int(q, 2));
                break;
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
        loaded.emplace(std::move(key), Entry{std::move(v), true, false});
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE ||
        sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                           &s.upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1", -1, &s.erase, nullptr) != SQLITE_OK) {
        Log::Error(std::string("PlayerPrefs: cannot read ") + path + ": " + sqlite3_errmsg(s.db));
        CloseDb(s);
        return false;
    }
    s.values.merge(loaded);
    return true;
}

bool Commit(Store& s) {
    if (!s.db || (s.dirty.empty() && !s.clearAll)) return true;
    // Keys in order: neighbouring rows share b-tree pages.
    std::sort(s.dirty.begin(), s.dirty.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    bool ok = Exec(s.db, "BEGIN IMMEDIATE");
    if (ok && s.clearAll) ok = Exec(s.db, "DELETE FROM prefs");
    for (size_t i = 0; ok && i < s.dirty.size(); ++i) {
        const std::string& key = s.dirty[i]->first;
        const Entry& e = s.dirty[i]->second;
        sqlite3_stmt* st = e.present ? s.upsert : s.erase;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (e.present) {
            if (auto iv = std::get_if<std::int32_t>(&e.value)) {
                sqlite3_bind_int(st, 2, KindInt);
                sqlite3_bind_int(st, 3, *iv);
            } else if (auto f = std::get_if<float>(&e.value)) {
                sqlite3_bind_int(st, 2, KindFloat);
                sqlite3_bind_double(st, 3, *f);
            } else {
                const std::string& text = std::get<std::string>(e.value);
                sqlite3_bind_int(st, 2, KindString);
                sqlite3_bind_text(st, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            if (!s.failing) Log::Error(std::string("PlayerPrefs: write failed: ") + sqlite3_errmsg(s.db));
            ok = false;
        }
    }
    if (ok) ok = Exec(s.db, "COMMIT");
    if (!ok) {
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        s.failing = true;
        return false;
    }
    s.failing = false;
    for (auto* node : s.dirty) {
        node->second.dirty = false;
        if (!node->second.present) s.values.erase(s.values.find(node->first));
    }
    s.dirty.clear();
    s.clearAll = false;
    return true;
}

void MarkDirty(Store& s, Map<Entry>::iterator it) {
    if (!it->second.dirty) {
        it->second.dirty = true;
        s.dirty.push_back(&*it);
    }
}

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
    if (OpenDb(s, file.string())) return true;
    if (!std::filesystem::exists(file, ec)) return false;
    // Not a readable database: keep it for inspection and start an empty one.
    Log::Error("PlayerPrefs: " + file.string() + " is unreadable; moved to " + FileName + ".corrupt");
    std::filesystem::path aside = file;
    aside += ".corrupt";
    std::filesystem::rename(file, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file;
        side += suffix;
        std::filesystem::remove(side, ec);
    }
    return OpenDb(s, file.string());
}

void PlayerPrefs::Close() {
    Store& s = S();
    if (s.db) {
        Commit(s);
        CloseDb(s);
    }
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.failing = false;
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

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = true;
}

bool PlayerPrefs::Save() {
    Store& s = S();
    if (!s.db) return true;
    if (!Commit(s)) return false;
    // Copy the log into the database file and sync it, so saved values survive a power loss.
    return Exec(s.db, "PRAGMA wal_checkpoint(TRUNCATE)");
}

void PlayerPrefs::EndFrame() {
    Commit(S());
}

std::size_t PlayerPrefs::PendingCount() {
    const Store& s = S();
    return s.dirty.size() + (s.clearAll ? 1 : 0);
}

}  // namespace engine
