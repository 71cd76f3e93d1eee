#include "backend/Store.h"

#include <map>
#include <utility>

#include "backend/Log.h"

namespace backend {
namespace {

// Schema steps; the database's user_version counts the steps applied. Append, never edit.
const char* const kMigrations[] = {
    // 1: sessions, entries (unique by their text), uploads.
    R"sql(
CREATE TABLE sessions(
  sid TEXT PRIMARY KEY,
  udid TEXT NOT NULL DEFAULT '',
  app_id TEXT NOT NULL DEFAULT '',
  pkg_type TEXT NOT NULL DEFAULT '',
  pkg_version TEXT NOT NULL DEFAULT '',
  info TEXT NOT NULL DEFAULT '',
  uid TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL DEFAULT '',
  opened INTEGER,
  closed INTEGER,
  last_alive INTEGER,
  alives INTEGER NOT NULL DEFAULT 0,
  entries INTEGER NOT NULL DEFAULT 0,
  first_received INTEGER NOT NULL,
  last_received INTEGER NOT NULL);
CREATE INDEX sessions_last_received ON sessions(last_received);
CREATE TABLE entries(
  id INTEGER PRIMARY KEY,
  body TEXT NOT NULL UNIQUE,
  type TEXT NOT NULL,
  sid TEXT NOT NULL,
  time INTEGER NOT NULL,
  uid TEXT,
  name TEXT,
  received INTEGER NOT NULL);
CREATE TABLE uploads(
  id INTEGER PRIMARY KEY,
  received INTEGER NOT NULL,
  client_time INTEGER NOT NULL,
  remote TEXT NOT NULL,
  udid TEXT NOT NULL,
  entries INTEGER NOT NULL,
  stored INTEGER NOT NULL);
)sql",
    // 2: purchase orders: created by the game, paid by the store, their goods delivered once.
    R"sql(
CREATE TABLE orders(
  order_id TEXT PRIMARY KEY,
  product_id INTEGER NOT NULL,
  udid TEXT NOT NULL,
  uid TEXT NOT NULL DEFAULT '',
  count INTEGER NOT NULL,
  payload TEXT NOT NULL,
  created INTEGER NOT NULL,
  paid INTEGER,
  delivered INTEGER);
CREATE INDEX orders_undelivered ON orders(udid, delivered);
)sql",
    // 3: house ads (a few seeded) and their rewards, granted once per ad and device.
    R"sql(
CREATE TABLE house_ads(
  id INTEGER PRIMARY KEY,
  type INTEGER NOT NULL,
  url TEXT NOT NULL,
  img TEXT NOT NULL);
INSERT INTO house_ads(id, type, url, img) VALUES
  (1, 1, 'https://hangar-merge.example/apps/sky-tycoon', 'ad1.png'),
  (2, 2, 'https://hangar-merge.example/news/winter-airshow', 'ad2.png'),
  (3, 1, 'https://hangar-merge.example/apps/cargo-runner', 'ad3.png');
CREATE TABLE house_ad_rewards(
  adv_id INTEGER NOT NULL,
  udid TEXT NOT NULL,
  app_id TEXT NOT NULL,
  granted INTEGER NOT NULL,
  PRIMARY KEY(adv_id, udid));
)sql",
    // 4: account-service accounts (a salted PBKDF2 hash, never the password; a bound flag, never
    // the card) and their session tokens (stored as SHA-256 of the token).
    R"sql(
CREATE TABLE accounts(
  id INTEGER PRIMARY KEY,
  open_id TEXT NOT NULL UNIQUE,
  username TEXT UNIQUE COLLATE NOCASE,
  salt BLOB,
  hash BLOB,
  iterations INTEGER,
  app_id TEXT NOT NULL DEFAULT '',
  device TEXT NOT NULL DEFAULT '',
  visitor INTEGER NOT NULL DEFAULT 0,
  bound INTEGER,
  created INTEGER NOT NULL);
CREATE UNIQUE INDEX accounts_visitor ON accounts(app_id, device) WHERE visitor = 1;
CREATE TABLE account_tokens(
  token_hash TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  created INTEGER NOT NULL,
  expires INTEGER NOT NULL);
CREATE INDEX account_tokens_expires ON account_tokens(expires);
)sql",
};
constexpr int kMigrationCount = static_cast<int>(sizeof(kMigrations) / sizeof(kMigrations[0]));

// The upload log keeps this many recent rows (it feeds the status page only).
constexpr std::int64_t kUploadRowsKept = 1000;

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

sqlite3* OpenConnection(const std::filesystem::path& file, int flags, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return nullptr;
    }
    return stmt;
}

void BindText(sqlite3_stmt* s, int i, const std::string& text) {
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
void BindOptional(sqlite3_stmt* s, int i, const std::optional<std::int64_t>& v) {
    if (v)
        sqlite3_bind_int64(s, i, *v);
    else
        sqlite3_bind_null(s, i);
}
std::string ColumnText(sqlite3_stmt* s, int i) {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, i))) : std::string();
}
std::optional<std::int64_t> ColumnOptional(sqlite3_stmt* s, int i) {
    if (sqlite3_column_type(s, i) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(s, i);
}

// Runs a statement that gives one integer.
std::int64_t QueryInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    std::int64_t out = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        out = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return out;
}

bool Migrate(sqlite3* db, std::string& error) {
    int version = static_cast<int>(QueryInt(db, "PRAGMA user_version"));
    if (version > kMigrationCount) {
        error = "the database has schema version " + std::to_string(version) +
                ", newer than this program's " + std::to_string(kMigrationCount);
        return false;
    }
    for (int step = version; step < kMigrationCount; ++step) {
        std::string sql = std::string("BEGIN IMMEDIATE;") + kMigrations[step] +
                          "PRAGMA user_version = " + std::to_string(step + 1) + ";COMMIT;";
        if (!Exec(db, sql.c_str(), error)) {
            std::string ignored;
            Exec(db, "ROLLBACK", ignored);
            error = "migration to schema version " + std::to_string(step + 1) + " failed: " + error;
            return false;
        }
    }
    return true;
}

}  // namespace

int Store::SchemaVersion() {
    return kMigrationCount;
}

std::unique_ptr<Store> Store::Open(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<Store> store(new Store());
    store->_writeDb = OpenConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!store->_writeDb) return nullptr;
    // WAL lets the status page read while the writer commits; NORMAL syncs at checkpoints, which
    // keeps every commit through a crash of this program (not through a power cut).
    if (!Exec(store->_writeDb, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;",
              error) ||
        !Migrate(store->_writeDb, error))
        return nullptr;
    store->_insertEntry = Prepare(store->_writeDb,
                                  "INSERT OR IGNORE INTO entries(body, type, sid, time, uid, name, received) "
                                  "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                                  error);
    store->_upsertSession = Prepare(store->_writeDb, R"sql(
INSERT INTO sessions(sid, udid, app_id, pkg_type, pkg_version, info, uid, name, opened, closed, entries,
                     first_received, last_received)
VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?12)
ON CONFLICT(sid) DO UPDATE SET
  udid = CASE WHEN excluded.udid <> '' THEN excluded.udid ELSE udid END,
  app_id = CASE WHEN excluded.app_id <> '' THEN excluded.app_id ELSE app_id END,
  pkg_type = CASE WHEN excluded.pkg_type <> '' THEN excluded.pkg_type ELSE pkg_type END,
  pkg_version = CASE WHEN excluded.pkg_version <> '' THEN excluded.pkg_version ELSE pkg_version END,
  info = CASE WHEN excluded.info <> '' THEN excluded.info ELSE info END,
  uid = CASE WHEN excluded.uid <> '' THEN excluded.uid ELSE uid END,
  name = CASE WHEN excluded.name <> '' THEN excluded.name ELSE name END,
  opened = coalesce(opened, excluded.opened),
  closed = coalesce(closed, excluded.closed),
  entries = entries + excluded.entries,
  last_received = excluded.last_received
)sql",
                                    error);
    store->_insertUpload =
        Prepare(store->_writeDb,
                "INSERT INTO uploads(received, client_time, remote, udid, entries, stored) "
                "VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
                error);
    store->_alive = Prepare(store->_writeDb, R"sql(
INSERT INTO sessions(sid, last_alive, alives, first_received, last_received) VALUES(?1, ?2, 1, ?2, ?2)
ON CONFLICT(sid) DO UPDATE SET last_alive = excluded.last_alive, alives = alives + 1,
  last_received = excluded.last_received
)sql",
                            error);
    if (!store->_insertEntry || !store->_upsertSession || !store->_insertUpload || !store->_alive)
        return nullptr;
    store->_readDb = OpenConnection(file, SQLITE_OPEN_READONLY, error);
    if (!store->_readDb) return nullptr;
    store->_writer = std::thread([s = store.get()] { s->WriterLoop(); });
    return store;
}

Store::~Store() {
    {
        std::lock_guard lock(_queueMutex);
        _stopping = true;
    }
    _queueReady.notify_all();
    if (_writer.joinable()) _writer.join();
    for (auto* s : {_insertEntry, _upsertSession, _insertUpload, _alive}) sqlite3_finalize(s);
    sqlite3_close(_readDb);
    sqlite3_close(_writeDb);
}

UploadResult Store::Submit(Job job) {
    auto done = job.done.get_future();
    {
        std::unique_lock lock(_queueMutex);
        _queueRoom.wait(lock, [this] { return _queue.size() < kQueueLimit || _stopping; });
        if (_stopping) return UploadResult{false, 0, 0, "the server is stopping"};
        _queue.push_back(std::move(job));
    }
    _queueReady.notify_one();
    return done.get();
}

UploadResult Store::Upload(UploadBatch batch) {
    Job job;
    job.upload = std::move(batch);
    return Submit(std::move(job));
}

bool Store::Write(std::function<bool(sqlite3*, std::string&)> write, std::string& error) {
    Job job;
    job.write = std::move(write);
    UploadResult r = Submit(std::move(job));
    error = r.error;
    return r.ok;
}

bool Store::Alive(const std::string& sid, std::int64_t now) {
    Job job;
    job.aliveSid = sid;
    job.aliveTime = now;
    return Submit(std::move(job)).ok;
}

void Store::WriterLoop() {
    std::vector<Job> jobs;
    for (;;) {
        {
            std::unique_lock lock(_queueMutex);
            _queueReady.wait(lock, [this] { return !_queue.empty() || _stopping; });
            if (_queue.empty()) return;  // stopping with nothing left
            jobs.clear();
            while (!_queue.empty()) {
                jobs.push_back(std::move(_queue.front()));
                _queue.pop_front();
            }
        }
        _queueRoom.notify_all();
        std::vector<UploadResult> results(jobs.size());
        std::string error;
        bool ok = Exec(_writeDb, "BEGIN IMMEDIATE", error);
        for (size_t i = 0; ok && i < jobs.size(); ++i) {
            if (jobs[i].upload) {
                results[i] = WriteUpload(*jobs[i].upload);
            } else if (jobs[i].write) {
                results[i].ok = jobs[i].write(_writeDb, results[i].error);
            } else {
                results[i].ok = WriteAlive(jobs[i].aliveSid, jobs[i].aliveTime);
                if (!results[i].ok) results[i].error = sqlite3_errmsg(_writeDb);
            }
            if (!results[i].ok) {
                ok = false;
                error = results[i].error;
            }
        }
        if (ok) ok = Exec(_writeDb, "COMMIT", error);
        if (!ok) {
            // One failed write (disk full, I/O error) fails the whole commit: nothing of it is
            // reported as stored, so the clients send it again.
            std::string ignored;
            Exec(_writeDb, "ROLLBACK", ignored);
            Log::Error("database write failed: " + error);
            for (auto& r : results) r = UploadResult{false, 0, 0, error};
        } else if (_uploadsSincePrune >= 256) {
            _uploadsSincePrune = 0;
            PruneUploads();
        }
        for (size_t i = 0; i < jobs.size(); ++i) jobs[i].done.set_value(std::move(results[i]));
    }
}

UploadResult Store::WriteUpload(const UploadBatch& batch) {
    UploadResult result;
    // Per session: new entries, and what its entries tell about it.
    struct SessionFacts {
        int entries = 0;
        std::optional<std::int64_t> opened, closed;
        std::string uid, name;
    };
    std::map<std::string, SessionFacts> sessions;
    for (const auto& e : batch.entries) {
        sqlite3_stmt* s = _insertEntry;
        sqlite3_reset(s);
        BindText(s, 1, e.body);
        BindText(s, 2, e.type);
        BindText(s, 3, e.sid);
        sqlite3_bind_int64(s, 4, e.time);
        if (e.type == "login") {
            BindText(s, 5, e.uid);
            BindText(s, 6, e.name);
        } else {
            if (e.uid.empty())
                sqlite3_bind_null(s, 5);
            else
                BindText(s, 5, e.uid);
            sqlite3_bind_null(s, 6);
        }
        sqlite3_bind_int64(s, 7, batch.received);
        if (sqlite3_step(s) != SQLITE_DONE) {
            result.error = sqlite3_errmsg(_writeDb);
            return result;
        }
        bool isNew = sqlite3_changes(_writeDb) > 0;
        (isNew ? result.stored : result.duplicates)++;
        if (e.sid.empty()) continue;
        auto& facts = sessions[e.sid];
        if (isNew) facts.entries++;
        if (e.type == "open" && !facts.opened) facts.opened = e.time;
        if (e.type == "close" && !facts.closed) facts.closed = e.time;
        if (e.type == "login") {
            facts.uid = e.uid;
            facts.name = e.name;
        } else if (e.type == "open" && !e.uid.empty()) {
            facts.uid = e.uid;
        }
    }
    for (const auto& [sid, facts] : sessions) {
        sqlite3_stmt* s = _upsertSession;
        sqlite3_reset(s);
        BindText(s, 1, sid);
        BindText(s, 2, batch.udid);
        BindText(s, 3, batch.appId);
        BindText(s, 4, batch.pkgType);
        BindText(s, 5, batch.pkgVersion);
        BindText(s, 6, batch.info);
        BindText(s, 7, facts.uid);
        BindText(s, 8, facts.name);
        BindOptional(s, 9, facts.opened);
        BindOptional(s, 10, facts.closed);
        sqlite3_bind_int(s, 11, facts.entries);
        sqlite3_bind_int64(s, 12, batch.received);
        if (sqlite3_step(s) != SQLITE_DONE) {
            result.error = sqlite3_errmsg(_writeDb);
            return result;
        }
    }
    sqlite3_stmt* s = _insertUpload;
    sqlite3_reset(s);
    sqlite3_bind_int64(s, 1, batch.received);
    sqlite3_bind_int64(s, 2, batch.clientTime);
    BindText(s, 3, batch.remote);
    BindText(s, 4, batch.udid);
    sqlite3_bind_int(s, 5, static_cast<int>(batch.entries.size()));
    sqlite3_bind_int(s, 6, result.stored);
    if (sqlite3_step(s) != SQLITE_DONE) {
        result.error = sqlite3_errmsg(_writeDb);
        return result;
    }
    ++_uploadsSincePrune;
    result.ok = true;
    return result;
}

bool Store::WriteAlive(const std::string& sid, std::int64_t now) {
    sqlite3_stmt* s = _alive;
    sqlite3_reset(s);
    BindText(s, 1, sid);
    sqlite3_bind_int64(s, 2, now);
    return sqlite3_step(s) == SQLITE_DONE;
}

void Store::PruneUploads() {
    std::string error;
    std::string sql =
        "DELETE FROM uploads WHERE id <= (SELECT max(id) FROM uploads) - " + std::to_string(kUploadRowsKept);
    if (!Exec(_writeDb, sql.c_str(), error)) Log::Error("pruning the upload log failed: " + error);
}

std::int64_t Store::CountEntries() {
    std::lock_guard lock(_readMutex);
    return QueryInt(_readDb, "SELECT count(*) FROM entries");
}

void Store::Read(const std::function<void(sqlite3*)>& read) {
    std::lock_guard lock(_readMutex);
    std::string error;
    Exec(_readDb, "BEGIN", error);
    read(_readDb);
    Exec(_readDb, "COMMIT", error);
}

StoreStatus Store::Status(int recent) {
    std::lock_guard lock(_readMutex);
    StoreStatus out;
    // One read transaction, so the figures agree with each other.
    std::string error;
    Exec(_readDb, "BEGIN", error);
    out.sessions = QueryInt(_readDb, "SELECT count(*) FROM sessions");
    out.entries = QueryInt(_readDb, "SELECT count(*) FROM entries");
    out.uploads = QueryInt(_readDb, "SELECT coalesce(max(id), 0) FROM uploads");
    out.alives = QueryInt(_readDb, "SELECT coalesce(sum(alives), 0) FROM sessions");
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(_readDb, "SELECT type, count(*) FROM entries GROUP BY type ORDER BY type", -1, &s,
                           nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            out.entriesByType.emplace_back(ColumnText(s, 0), sqlite3_column_int64(s, 1));
    sqlite3_finalize(s);
    if (sqlite3_prepare_v2(
            _readDb, "SELECT received, remote, udid, entries, stored FROM uploads ORDER BY id DESC LIMIT ?1",
            -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(s, 1, recent);
        while (sqlite3_step(s) == SQLITE_ROW)
            out.lastUploads.push_back({sqlite3_column_int64(s, 0), ColumnText(s, 1), ColumnText(s, 2),
                                       sqlite3_column_int(s, 3), sqlite3_column_int(s, 4)});
    }
    sqlite3_finalize(s);
    if (sqlite3_prepare_v2(
            _readDb,
            "SELECT sid, udid, uid, name, pkg_version, opened, closed, last_alive, last_received, "
            "entries, alives FROM sessions ORDER BY last_received DESC, rowid DESC LIMIT ?1",
            -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(s, 1, recent);
        while (sqlite3_step(s) == SQLITE_ROW) {
            StoreStatus::Session row;
            row.sid = ColumnText(s, 0);
            row.udid = ColumnText(s, 1);
            row.uid = ColumnText(s, 2);
            row.name = ColumnText(s, 3);
            row.pkgVersion = ColumnText(s, 4);
            row.opened = ColumnOptional(s, 5);
            row.closed = ColumnOptional(s, 6);
            row.lastAlive = ColumnOptional(s, 7);
            row.lastReceived = sqlite3_column_int64(s, 8);
            row.entries = sqlite3_column_int(s, 9);
            row.alives = sqlite3_column_int(s, 10);
            out.lastSessions.push_back(std::move(row));
        }
    }
    sqlite3_finalize(s);
    Exec(_readDb, "COMMIT", error);
    return out;
}

}  // namespace backend
