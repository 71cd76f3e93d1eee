// The back-end centre's client-side cost of logging: one account change logs three entries
// (close, open, login), each appended to the current log file, which is rewritten atomically
// (write, fsync, rename, directory fsync). Reported per entry; on a disk the sync dominates.
// Also an upload batch's envelope: 50 entries as compact JSON, raw DEFLATE.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "client/analytics/OrbalCenter.h"
#include "engine/ProcessState.h"
#include "engine/platform/PersistentData.h"
#include "framework/json/JToken.h"

namespace {

class Config final : public client::OrbalConfig {
public:
    std::string AppID() const override { return "bench"; }
    std::string UDID() const override { return "udid"; }
    std::string PkgType() const override { return "t"; }
    std::string PkgVersion() const override { return "1.-1"; }
    framework::JObjectPtr DeviceInfo() const override { return std::make_shared<framework::JObject>(); }
};

void BM_CentreLogEntry(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "hm-bench-centre-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    engine::ProcessState::ResetAll();
    engine::PersistentData::SetPath(dir);
    client::OrbalCenter::Init(std::make_shared<Config>());
    std::int64_t n = 0;
    for (auto _ : state) client::OrbalCenter::SetAccount("user-" + std::to_string(++n), "none");
    state.SetItemsProcessed(state.iterations() * 3);
    state.counters["per_entry"] =
        benchmark::Counter(static_cast<double>(state.iterations() * 3),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::ProcessState::ResetAll();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CentreLogEntry)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CentreEnvelope50(benchmark::State& state) {
    auto logs = std::make_shared<framework::JArray>();
    for (int i = 0; i < 50; ++i) {
        auto e = std::make_shared<framework::JObject>();
        e->Add("type", "login");
        e->Add("time", std::int64_t(1700000000 + i));
        e->Add("sid", "0123456789abcdef0123456789abcdef");
        e->Add("uid", "d90c41f0-dc15-79fb-60a1-df10881ade2e");
        e->Add("name", "none");
        logs->AddToken(e);
    }
    auto p = std::make_shared<framework::JObject>();
    p->Add("logs", logs);
    p->Add("time", std::int64_t(1700000000));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string body = client::OrbalCenter::Envelope(p);
        bytes = body.size();
        benchmark::DoNotOptimize(body);
    }
    state.counters["body_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CentreEnvelope50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
