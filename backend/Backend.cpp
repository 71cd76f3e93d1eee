#include "backend/Backend.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <system_error>

#include "backend/Endpoints.h"
#include "backend/Log.h"

namespace backend {
namespace {

// The server's worker pool with a bounded queue of accepted connections: when it is full the
// accepting thread waits, and further connections wait in the kernel's listen backlog.
class BoundedPool final : public httplib::TaskQueue {
public:
    BoundedPool(size_t threads, size_t limit) : _limit(limit) {
        for (size_t i = 0; i < threads; ++i) _threads.emplace_back([this] { Work(); });
    }
    void enqueue(std::function<void()> fn) override {
        {
            std::unique_lock lock(_mutex);
            _room.wait(lock, [this] { return _jobs.size() < _limit || _shutdown; });
            _jobs.push_back(std::move(fn));
        }
        _ready.notify_one();
    }
    void shutdown() override {
        {
            std::lock_guard lock(_mutex);
            _shutdown = true;
        }
        _ready.notify_all();
        _room.notify_all();
        for (auto& t : _threads) t.join();
        _threads.clear();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(_mutex);
                _ready.wait(lock, [this] { return !_jobs.empty() || _shutdown; });
                if (_jobs.empty()) return;
                fn = std::move(_jobs.front());
                _jobs.pop_front();
            }
            _room.notify_one();
            fn();
        }
    }

    size_t _limit;
    std::mutex _mutex;
    std::condition_variable _ready, _room;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    bool _shutdown = false;
};

std::int64_t SystemNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace

std::unique_ptr<Backend> Backend::Start(const BackendOptions& options, std::string& error) {
    std::unique_ptr<Backend> b(new Backend());
    b->_options = options;
    auto now = options.now ? options.now : SystemNow;
    std::error_code ec;
    if (options.dataDir.empty()) {
        error = "no data directory";
        return nullptr;
    }
    std::filesystem::create_directories(options.dataDir, ec);
    if (!std::filesystem::is_directory(options.dataDir, ec)) {
        error = "cannot create the data directory " + options.dataDir.string();
        return nullptr;
    }
    b->_databasePath = options.dataDir / kDatabaseFile;
    b->_store = Store::Open(b->_databasePath, error);
    if (!b->_store) {
        error = b->_databasePath.string() + ": " + error;
        return nullptr;
    }
    auto settingsFile =
        options.settingsFile.empty() ? options.dataDir / "settings.json" : options.settingsFile;
    if (!b->_settings.Load(settingsFile, error)) return nullptr;
    b->_settings.Current(b->_faults, now());  // the file's faults first, then the command line's
    for (const auto& [path, rule] : options.faults) b->_faults.Set(path, rule);

    RequestLog* requests = options.control ? &b->_requests : nullptr;
    b->_services.reset(
        new Services{*b->_store, b->_settings, b->_faults, now, options.control, requests,
                     options.patchDir.empty() ? options.dataDir / "patches" : options.patchDir});
    b->_router = std::make_unique<Router>(b->_faults, now, requests);
    RegisterEndpoints(*b->_router, *b->_services);

    b->_server = std::make_unique<httplib::Server>();
    auto& server = *b->_server;
    size_t threads = static_cast<size_t>(options.threads > 0 ? options.threads : 1);
    server.new_task_queue = [threads] { return new BoundedPool(threads, 4 * threads); };
    server.set_keep_alive_max_count(100);
    server.set_keep_alive_timeout(2);
    server.set_read_timeout(10);
    server.set_write_timeout(10);
    server.set_payload_max_length(8u << 20);
    Backend* raw = b.get();
    // SO_REUSEADDR only: the library's default adds SO_REUSEPORT, which would let a second back-end
    // share a port already in use instead of failing to start.
    server.set_socket_options([raw](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // Accepted sockets inherit it: an answer written in pieces is not held back by Nagle.
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        raw->_listenSocket = sock;
    });
    b->_router->Mount(server);
    if (options.port == 0) {
        b->_port = server.bind_to_any_port(options.host);
        if (b->_port <= 0) b->_port = 0;
    } else if (server.bind_to_port(options.host, options.port)) {
        b->_port = options.port;
    }
    if (b->_port == 0) {
        error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
        return nullptr;
    }
    // Listening again on a listening socket only changes its backlog.
    if (b->_listenSocket >= 0) ::listen(b->_listenSocket, kListenBacklog);
    b->_listener = std::thread([raw] { raw->_server->listen_after_bind(); });
    for (int i = 0; i < 5000 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Log::Info("listening on " + b->Url() + ", data in " + options.dataDir.string());
    return b;
}

Backend::~Backend() {
    Stop();
}

std::string Backend::Url() const {
    std::string host =
        _options.host.find(':') != std::string::npos ? "[" + _options.host + "]" : _options.host;
    if (host == "0.0.0.0") host = "127.0.0.1";
    return "http://" + host + ":" + std::to_string(_port);
}

void Backend::Stop() {
    _faults.Interrupt();
    if (_server) _server->stop();
    if (_listener.joinable()) _listener.join();
    // Every write was committed before its request was answered; the store closes with the object.
}

}  // namespace backend
