// Our JSON token model against nlohmann::json on the same texts: pairs differ only in Ours/Nlohmann.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "framework/json/JToken.h"

namespace {

// A configuration-like document of about 1 MB: plane rows, sign-in rewards and a text table.
const std::string& BigDocument() {
    static const std::string doc = [] {
        std::string s = "{\"OtherVer\":\"_2\",\"StartScale\":0.85,\"PlaneData\":[";
        int i = 0;
        while (s.size() < 700000) {
            if (i) s += ',';
            s += "{\"index\":" + std::to_string(i) + ",\"price\":\"" +
                 std::to_string(1000 + i * 7919LL * 13) + "\",\"earn\":" + std::to_string(i % 97) + "." +
                 std::to_string(i % 10) + "5,\"name\":\"plane_" + std::to_string(i) +
                 "\",\"unlock\":" + (i % 3 ? "true" : "false") + ",\"level\":" + std::to_string(i % 40 + 1) +
                 ",\"tags\":[\"side\",\"top\"],\"speed\":" + std::to_string(3 + i % 5) + ".25}";
            ++i;
        }
        s += "],\"Text\":{";
        for (int k = 0; s.size() < 1000000; ++k) {
            if (k) s += ',';
            s += "\"key_" + std::to_string(k) + "\":\"\xE9\xA3\x9E\xE6\x9C\xBA " + std::to_string(k) +
                 " coins\\n\"";
        }
        s += "}}";
        return s;
    }();
    return doc;
}

const std::string kMessage =
    R"({"P":{"Method":"Report.Upload","Udid":"3f2a9c1e-77b4-4c1a-9e0f-2b8d5a6c4e10","Time":1700000000,)"
    R"("Events":[{"Id":1002,"Value":3},{"Id":1004,"Value":1}],"Lang":"en","Ver":"0.1.0"}})";

void BM_Parse1MB_Ours(benchmark::State& state) {
    const std::string& doc = BigDocument();
    for (auto _ : state) benchmark::DoNotOptimize(framework::JToken::Parse(doc));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(doc.size()));
}
void BM_Parse1MB_Nlohmann(benchmark::State& state) {
    const std::string& doc = BigDocument();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(doc));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(doc.size()));
}
void BM_Write1MB_Ours(benchmark::State& state) {
    auto tree = framework::JToken::Parse(BigDocument());
    for (auto _ : state) benchmark::DoNotOptimize(tree->ToString());
}
void BM_Write1MB_Nlohmann(benchmark::State& state) {
    auto tree = nlohmann::json::parse(BigDocument());
    for (auto _ : state) benchmark::DoNotOptimize(tree.dump());
}
void BM_Parse200B_Ours(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(framework::JToken::Parse(kMessage));
}
void BM_Parse200B_Nlohmann(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(kMessage));
}
void BM_Write200B_Ours(benchmark::State& state) {
    auto tree = framework::JToken::Parse(kMessage);
    for (auto _ : state) benchmark::DoNotOptimize(tree->ToString());
}
void BM_Write200B_Nlohmann(benchmark::State& state) {
    auto tree = nlohmann::json::parse(kMessage);
    for (auto _ : state) benchmark::DoNotOptimize(tree.dump());
}

BENCHMARK(BM_Parse1MB_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse1MB_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write1MB_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write1MB_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse200B_Ours);
BENCHMARK(BM_Parse200B_Nlohmann);
BENCHMARK(BM_Write200B_Ours);
BENCHMARK(BM_Write200B_Nlohmann);

}  // namespace

BENCHMARK_MAIN();
