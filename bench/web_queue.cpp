// The web queue's share of a frame. FrameWithRequestsInFlight: one engine frame (the queue polls
// libcurl and walks its list) while N requests wait on a loopback server that holds them.
// SmallGetRoundTrip: wall time for a GET of a short answer from a loopback server, queued,
// polled by back-to-back frames and answered (the frames do not sleep, so their number says
// nothing about a paced game).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "framework/resources/HttpManager.h"

namespace {

class Peer {
public:
    Peer() {
        _server.set_keep_alive_max_count(1);
        _server.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(_mutex);
            _cv.wait(lock, [this] { return _released; });
            res.set_content("held", "text/plain");
        });
        _server.Get("/small", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"code\":1}", "application/json");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Peer() {
        {
            std::lock_guard lock(_mutex);
            _released = true;
        }
        _cv.notify_all();
        _server.stop();
        _thread.join();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _cv;
    bool _released = false;
};

void BM_FrameWithRequestsInFlight(benchmark::State& state) {
    Peer peer;
    engine::Engine eng;
    auto& http = framework::HttpManager::Ins();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) http.Get(peer.Url("/hold"), {}, {}, 0.0);
    // Let the connections open so the frames measured only poll and walk.
    for (int i = 0; i < 200; ++i) {
        eng.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto _ : state) eng.Step(1.0f / 60.0f);
    state.counters["inFlight"] = static_cast<double>(http.Count());
}
BENCHMARK(BM_FrameWithRequestsInFlight)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_SmallGetRoundTrip(benchmark::State& state) {
    Peer peer;
    engine::Engine eng;
    auto& http = framework::HttpManager::Ins();
    const std::string url = peer.Url("/small");
    for (auto _ : state) {
        bool done = false;
        http.SimpleGet(url,
                       [&](const std::optional<std::string>&, const engine::WebRequest&) { done = true; });
        while (!done) eng.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_SmallGetRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
