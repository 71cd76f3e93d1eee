// The preference store: 10,000 SetInt + GetInt pairs in one frame, then one Save (goal: < 20 ms);
// one frame's write and commit while another program holds the database's write lock (goal: well
// inside a 16 ms frame once commits have started failing).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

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

void BM_PrefsFrameWhileTheWriteLockIsHeldElsewhere(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "hm-bench-prefs-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    engine::PlayerPrefs::Open(dir);
    engine::PlayerPrefs::SetInt("coins", 0);
    engine::PlayerPrefs::EndFrame();
    sqlite3* other = nullptr;
    sqlite3_open((std::filesystem::path(dir) / engine::PlayerPrefs::FileName).c_str(), &other);
    if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        state.SkipWithError("the write lock cannot be taken");
    int coins = 0;
    for (auto _ : state) {
        engine::PlayerPrefs::SetInt("coins", ++coins);
        engine::PlayerPrefs::EndFrame();
    }
    if (engine::PlayerPrefs::Saving()) state.SkipWithError("commits went through the lock");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_PrefsFrameWhileTheWriteLockIsHeldElsewhere)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
