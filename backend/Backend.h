#pragma once
#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backend/Faults.h"
#include "backend/Router.h"
#include "backend/Services.h"
#include "backend/Settings.h"
#include "backend/Store.h"

namespace backend {

struct BackendOptions {
    std::string host = "127.0.0.1";
    // 0 picks a free port.
    int port = 8080;
    std::filesystem::path dataDir;
    // Empty: dataDir/settings.json.
    std::filesystem::path settingsFile;
    // The hot-update patch set (index.json, files/); empty: dataDir/patches.
    std::filesystem::path patchDir;
    // Faults set at start, after those of the settings file.
    std::vector<std::pair<std::string, FaultRule>> faults;
    bool control = false;
    // Requests answered at once; more connections wait in the listen backlog.
    int threads = 32;
    // Unix seconds; empty: the system clock.
    std::function<std::int64_t()> now;
};

// The development back-end: its database, settings, faults and HTTP server, listening on its own
// thread from Start until Stop or destruction.
class Backend {
public:
    // The database file inside the data directory.
    static constexpr const char* kDatabaseFile = "backend.sqlite";
    // Connections the kernel queues for accept (the HTTP library's own default is 5).
    static constexpr int kListenBacklog = 1024;

    // Null and the reason when the data directory, the database or the settings cannot be used or
    // the address cannot be bound.
    static std::unique_ptr<Backend> Start(const BackendOptions& options, std::string& error);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    int Port() const { return _port; }
    // "http://HOST:PORT".
    std::string Url() const;
    // Stops accepting and lets the requests in progress finish (a delay fault ends at once); every
    // write they made is committed. The store stays readable until destruction. Idempotent.
    void Stop();

    Store& store() { return *_store; }
    FaultTable& faults() { return _faults; }
    const std::filesystem::path& DatabasePath() const { return _databasePath; }

private:
    Backend() = default;

    BackendOptions _options;
    std::filesystem::path _databasePath;
    FaultTable _faults;
    RequestLog _requests;
    SettingsFile _settings;
    std::unique_ptr<Store> _store;
    std::unique_ptr<Services> _services;
    std::unique_ptr<Router> _router;
    std::unique_ptr<httplib::Server> _server;
    std::thread _listener;
    int _port = 0;
    int _listenSocket = -1;
};

}  // namespace backend
