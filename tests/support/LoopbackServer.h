#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace testsupport {

// A cpp-httplib server (S: httplib::Server or httplib::SSLServer, built from args) on a free
// 127.0.0.1 port, listening on its own thread from Start (after routes are added with server())
// until Stop or destruction.
template <class S = httplib::Server>
class BasicLoopbackServer {
public:
    template <class... Args>
    explicit BasicLoopbackServer(Args&&... args) : _server(std::forward<Args>(args)...) {}
    ~BasicLoopbackServer() { Stop(); }
    BasicLoopbackServer(const BasicLoopbackServer&) = delete;
    BasicLoopbackServer& operator=(const BasicLoopbackServer&) = delete;

    S& server() { return _server; }
    // Binds and starts listening; returns the base address "http://127.0.0.1:PORT".
    std::string Start() {
        // One request per connection: a client's idle kept-alive connection would hold a worker.
        _server.set_keep_alive_max_count(1);
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Base();
    }
    std::string Base() const {
        return std::string(std::is_same_v<S, httplib::Server> ? "http" : "https") +
               "://127.0.0.1:" + std::to_string(_port);
    }
    int port() const { return _port; }
    void Stop() {
        Release();
        _server.stop();
        if (_thread.joinable()) _thread.join();
    }

    // A gate handlers can wait at (at most `limit`) until the test releases it.
    void WaitForRelease(std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
        std::unique_lock lock(_mutex);
        _cv.wait_for(lock, limit, [this] { return _released; });
    }
    void Release() {
        {
            std::lock_guard lock(_mutex);
            _released = true;
        }
        _cv.notify_all();
    }

private:
    S _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _cv;
    bool _released = false;
};

using LoopbackServer = BasicLoopbackServer<>;

}  // namespace testsupport
