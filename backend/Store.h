#pragma once
#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/json/JToken.h"

namespace backend {

// One log entry of an upload, as the centre writes it.
struct LogEntry {
    // The entry's compact JSON text: the identity that makes a resend store nothing new.
    std::string body;
    std::string type, sid, uid, name;
    std::int64_t time = 0;
};

// One "Report.Upload" as received.
struct UploadBatch {
    std::vector<LogEntry> entries;
    // The app members sent with a batch that opens a session (empty otherwise).
    std::string appId, pkgType, pkgVersion, udid, info;
    std::int64_t clientTime = 0;
    std::int64_t received = 0;
    std::string remote;
};

// What storing an upload did: how many entries were new (the rest were already stored).
struct UploadResult {
    bool ok = false;
    int stored = 0;
    int duplicates = 0;
    std::string error;
};

// What the status page shows.
struct StoreStatus {
    struct Upload {
        std::int64_t received = 0;
        std::string remote, udid;
        int entries = 0, stored = 0;
    };
    struct Session {
        std::string sid, udid, uid, name, pkgVersion;
        std::optional<std::int64_t> opened, closed, lastAlive;
        std::int64_t lastReceived = 0;
        int entries = 0, alives = 0;
    };
    std::int64_t sessions = 0, entries = 0, uploads = 0, alives = 0;
    std::vector<std::pair<std::string, std::int64_t>> entriesByType;
    std::vector<Upload> lastUploads;
    std::vector<Session> lastSessions;
};

// The back-end's SQLite database (WAL). Every write goes through one writer thread that commits
// whatever has queued up in one transaction, so concurrent uploads share commits; a caller returns
// only after its data is committed. Reads use their own connection. Thread-safe.
class Store {
public:
    // Newest schema version; opening applies the migrations up to it, one transaction each.
    static int SchemaVersion();
    // Opens (creating) the database; null and the reason when it cannot be opened, cannot be
    // migrated, or was written by a newer version of this program.
    static std::unique_ptr<Store> Open(const std::filesystem::path& file, std::string& error);
    // Drains every queued write, then closes.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Stores the entries not stored before and the sessions they name; blocks until committed.
    UploadResult Upload(UploadBatch batch);
    // Counts a heartbeat of the session (creating it when unknown); blocks until committed.
    bool Alive(const std::string& sid, std::int64_t now);
    StoreStatus Status(int recent);
    // Runs write on the writer thread inside its transaction (shared with other queued writes);
    // write returns false with a reason to fail the whole commit. Blocks until committed.
    bool Write(std::function<bool(sqlite3*, std::string& error)> write, std::string& error);
    std::int64_t CountEntries();
    // Runs read on the reading connection inside one read transaction (one committed state);
    // never waits for the writer. Serialised with the other reads.
    void Read(const std::function<void(sqlite3*)>& read);

    // Writes waiting for the writer at most; a caller beyond it waits for room.
    static constexpr std::size_t kQueueLimit = 1024;

private:
    struct Job {
        std::optional<UploadBatch> upload;
        std::string aliveSid;
        std::int64_t aliveTime = 0;
        std::function<bool(sqlite3*, std::string&)> write;
        std::promise<UploadResult> done;
    };
    Store() = default;
    UploadResult Submit(Job job);
    void WriterLoop();
    UploadResult WriteUpload(const UploadBatch& batch);
    bool WriteAlive(const std::string& sid, std::int64_t now);
    void PruneUploads();

    sqlite3* _writeDb = nullptr;
    sqlite3* _readDb = nullptr;
    std::mutex _readMutex;

    // Prepared statements of the writer thread.
    sqlite3_stmt* _insertEntry = nullptr;
    sqlite3_stmt* _upsertSession = nullptr;
    sqlite3_stmt* _insertUpload = nullptr;
    sqlite3_stmt* _alive = nullptr;

    std::mutex _queueMutex;
    std::condition_variable _queueReady, _queueRoom;
    std::deque<Job> _queue;
    bool _stopping = false;
    std::int64_t _uploadsSincePrune = 0;
    std::thread _writer;
};

}  // namespace backend
