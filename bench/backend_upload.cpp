// The development back-end under upload load. Upload64Clients: 64 loopback clients (one thread and
// one kept-alive connection each) send 20 "Report.Upload" batches of 50 new entries each, all at
// once; the time runs from their start to the last answer, and items are entries stored. Every
// answer must report its 50 entries stored and the database must hold exactly the entries sent
// (counted in the file after each round), else the run fails. EncodeBatch: what a client spends
// to turn one batch of 50 entries into a request body (JSON text and raw DEFLATE).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/Backend.h"
#include "backend/Envelope.h"
#include "backend/Log.h"

namespace {

using framework::JArray;
using framework::JObject;

constexpr int kClients = 64;
constexpr int kBatchesPerClient = 20;
constexpr int kEntriesPerBatch = 50;

std::atomic<long long> nextEntry{0};

framework::JObjectPtr Batch(int client) {
    auto logs = std::make_shared<JArray>();
    std::string sid = "bench" + std::to_string(client) + std::string(24, '0');
    for (int i = 0; i < kEntriesPerBatch; ++i) {
        long long n = nextEntry++;
        auto e = std::make_shared<JObject>();
        e->Add("type", n % 10 == 0 ? "open" : "login");
        e->Add("time", 1'800'000'000LL + n);
        e->Add("sid", sid);
        e->Add("uid", "u" + std::to_string(n));
        e->Add("name", "none");
        logs->AddToken(e);
    }
    auto p = std::make_shared<JObject>();
    p->SetToken("logs", logs);
    p->Add("time", 1'800'000'000LL);
    p->Add("appId", "bench");
    p->Add("pkgType", "desktop");
    p->Add("pkgVersion", "12.3");
    p->Add("udid", "device" + std::to_string(client));
    auto info = std::make_shared<JObject>();
    info->Add("os", "linux");
    p->SetToken("info", info);
    return p;
}

std::int64_t CountEntries(const std::filesystem::path& db) {
    sqlite3* handle = nullptr;
    std::int64_t n = -1;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT count(*) FROM entries", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(handle);
    return n;
}

void Upload64Clients(benchmark::State& state) {
    backend::Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / ("hm-bench-backend-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    backend::BackendOptions options;
    options.port = 0;
    options.dataDir = dir;
    options.threads = kClients + 8;
    std::string error;
    auto server = backend::Backend::Start(options, error);
    if (!server) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", server->Port()));
        clients.back()->set_keep_alive(true);
        // As the game's libcurl does.
        clients.back()->set_tcp_nodelay(true);
    }
    std::int64_t expected = 0;
    std::atomic<int> bad{0};
    for (auto _ : state) {
        // The bodies are made before the clock starts: this measures the server.
        std::vector<std::vector<std::string>> bodies(kClients);
        for (int c = 0; c < kClients; ++c)
            for (int b = 0; b < kBatchesPerClient; ++b)
                bodies[c].push_back(backend::Envelope::EncodeRequest(Batch(c)));
        std::barrier start(kClients + 1);
        std::vector<std::thread> threads;
        for (int c = 0; c < kClients; ++c) {
            threads.emplace_back([&, c] {
                start.arrive_and_wait();
                for (const auto& body : bodies[c]) {
                    auto res = clients[c]->Post("/api/report/upload", {{"Content-Encoding", "deflate"}}, body,
                                                "application/json");
                    if (!res || res->status != 200 ||
                        res->body.find("\"stored\":" + std::to_string(kEntriesPerBatch)) == std::string::npos)
                        ++bad;
                }
            });
        }
        auto t0 = std::chrono::steady_clock::now();
        start.arrive_and_wait();
        for (auto& t : threads) t.join();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        expected += kClients * kBatchesPerClient * kEntriesPerBatch;
        std::int64_t stored = CountEntries(server->DatabasePath());
        if (bad.load() != 0 || stored != expected) {
            std::string message = std::to_string(bad.load()) + " bad answers; " + std::to_string(stored) +
                                  " entries stored of " + std::to_string(expected);
            state.SkipWithError(message.c_str());
            break;
        }
    }
    state.SetItemsProcessed(expected);
    state.counters["entries_stored"] = static_cast<double>(expected);
    clients.clear();
    server.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(Upload64Clients)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void EncodeBatch(benchmark::State& state) {
    for (auto _ : state) {
        auto body = backend::Envelope::EncodeRequest(Batch(0));
        benchmark::DoNotOptimize(body);
    }
    state.SetItemsProcessed(state.iterations() * kEntriesPerBatch);
}
BENCHMARK(EncodeBatch);

}  // namespace

BENCHMARK_MAIN();
