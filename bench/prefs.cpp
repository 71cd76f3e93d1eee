// The preference store: 10,000 SetInt + GetInt pairs in one frame, then one Save (goal: < 20 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"

namespace {

void BM_PrefsSetGetInt10kAndSave(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "hm-bench-prefs-XXXXXX").string();
    // mkdtemp writes the final name into dir itself, which Open and remove_all then use.
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    engine::PlayerPrefs::Open(dir);
    std::vector<std::string> keys;
    // Keys are built beforehand, so string building is not timed.
    for (int i = 0; i < 10000; ++i) keys.push_back("plane_price_" + std::to_string(i));
    int round = 0;
    for (auto _ : state) {
        ++round;
        std::int64_t sum = 0;
        for (int i = 0; i < 10000; ++i) {
            // Adding round changes every value in each iteration: key 5 gets 6, then 7. Each Save
            // thus follows 10,000 real changes.
            engine::PlayerPrefs::SetInt(keys[i], i + round);
            sum += engine::PlayerPrefs::GetInt(keys[i], 0);
        }
        benchmark::DoNotOptimize(sum);
        engine::PlayerPrefs::EndFrame();
        engine::PlayerPrefs::Save();
    }
    // The store is closed before its directory is removed.
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_PrefsSetGetInt10kAndSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
