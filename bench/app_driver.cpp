// The headless driver: start-up to the first interactive frame, one software-rendered frame of a
// busy hangar (12 places, 12 planes mid-lap) at 1080x1920, peak memory after one simulated hour, and
// memory over one simulated day (hour 1 against hour 24, nobody dumping).
// Run a memory case alone for a clean figure: --benchmark_filter=OneSimulatedHour or OneSimulatedDay.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Driver.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/time/SystemClock.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/ParkingManager.h"
#include "game/hangar/RunSlotManager.h"
#include "game/hangar/Utils.h"

namespace {

// A fresh data directory, removed with its contents.
struct DataDir {
    std::filesystem::path path;
    DataDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "hm-bench-XXXXXX").string();
        path = mkdtemp(tmpl.data()) ? std::filesystem::path(tmpl)
                                    : std::filesystem::temp_directory_path() / "hm-bench";
        std::filesystem::create_directories(path);
    }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Peak resident memory of this process in MB (VmHWM).
double PeakRssMb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    // Reads the first word of each line; getline then swallows the rest, so the next read starts
    // on a new line. The kernel gives the value in kB: 2048 becomes 2.0. The result is 0 if the
    // file cannot be opened or has no such entry. The value is a high-water mark of the whole
    // process, so it also covers benchmarks run earlier.
    while (in >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        std::getline(in, key);
    }
    return 0;
}

// Resident memory of this process now in MB (VmRSS).
double RssMb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        std::getline(in, key);
    }
    return 0;
}

// Heap bytes in use in MB (allocated and not yet freed).
double HeapInUseMb() {
    struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// Ends the whole process, so no figure is reported for a set-up that did not succeed. Unlike
// assert, it also works in builds with NDEBUG.
void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "set-up failed: %s\n", what);
        std::abort();
    }
}

// A driver on its own data directory whose hangar has 12 places, each plane flying.
struct BusyHangar {
    DataDir dir;
    std::unique_ptr<app::Driver> driver;

    BusyHangar() {
        app::GameSettings s;
        s.dataDir = dir.path;
        driver = std::make_unique<app::Driver>(s);
        Require((*driver->Boot())["ok"]->OptBool(false), "boot");
        // Places and coins are set before the restart, and the check after it expects the rebuilt
        // hangar to have all 12 places. The coins pay for the twelve purchases below.
        game::Utils::SetNumOfPlaces(12);
        game::CurrencyController::SetTotalCoin(engine::decimal(1000000000000LL));
        Run(R"({"cmd":"restart"})");
        Require(game::ParkingManager::Ins && game::ParkingManager::Ins->PlaceCount() == 12, "12 places");
        for (int i = 0; i < 12; ++i) Run(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy"})");
        Run(R"({"cmd":"advance","seconds":1})");
        // For i = 4 the line sent is {"cmd":"drag","from":4,"to":"runway","steps":3}.
        for (int i = 0; i < 12; ++i)
            Run(R"({"cmd":"drag","from":)" + std::to_string(i) + R"(,"to":"runway","steps":3})");
        Run(R"({"cmd":"advance","seconds":3})");
        Require(game::RunSlotManager::Ins && game::RunSlotManager::Ins->numRun == 12, "12 planes flying");
    }
    // The driver goes first, while its directory still exists; the clock returns to system time
    // afterwards, for the next benchmark in this process.
    ~BusyHangar() {
        driver.reset();
        engine::SystemClock::UseSystem();
    }
    // A null result, or an "ok" that is not true, aborts with the command itself as the message,
    // so a failed step cannot pass unnoticed.
    void Run(const std::string& line) {
        auto r = driver->ExecuteLineResult(line);
        Require(r && (*r)["ok"]->OptBool(false), line.c_str());
    }
};

void BM_StartupToInteractive(benchmark::State& state) {
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<DataDir>();
        app::GameSettings s;
        s.dataDir = dir->path;
        // The timed part is the driver's construction and Boot; making the directory, checking the
        // reply and tearing down run with the timer paused.
        state.ResumeTiming();
        auto driver = std::make_unique<app::Driver>(s);
        auto ready = driver->Boot();
        state.PauseTiming();
        Require((*ready)["ok"]->OptBool(false), "boot");
        frames = (*ready)["frames"]->OptInt(0);
        driver.reset();
        dir.reset();
        engine::SystemClock::UseSystem();
        state.ResumeTiming();
    }
    // Holds the count of the last start-up, not a sum or an average over the iterations.
    state.counters["frames"] = double(frames);
}
BENCHMARK(BM_StartupToInteractive)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BusyHangarRenderedFrame(benchmark::State& state) {
    BusyHangar busy;
    app::GameApp& game = *busy.driver->App();
    engine::SoftwareRenderer renderer(&game.Fonts());
    // The game is not stepped in this loop, so every iteration draws the same moment and the time
    // is for rendering alone.
    for (auto _ : state) {
        game.Render(renderer);
        benchmark::DoNotOptimize(renderer.Pixels().data());
    }
}
BENCHMARK(BM_BusyHangarRenderedFrame)->Unit(benchmark::kMillisecond);

void BM_BusyHangarSteppedAndRenderedFrame(benchmark::State& state) {
    BusyHangar busy;
    app::GameApp& game = *busy.driver->App();
    engine::SoftwareRenderer renderer(&game.Fonts());
    for (auto _ : state) {
        // One game step comes before each picture, so the time above that of
        // BM_BusyHangarRenderedFrame is roughly the cost of the step.
        busy.driver->RunFrames(1, 60);
        game.Render(renderer);
        benchmark::DoNotOptimize(renderer.Pixels().data());
    }
}
BENCHMARK(BM_BusyHangarSteppedAndRenderedFrame)->Unit(benchmark::kMillisecond);

void BM_OneSimulatedHourPeakRss(benchmark::State& state) {
    for (auto _ : state) {
        BusyHangar busy;
        // Taken after the set-up, so the difference between the two counters is the growth of the
        // peak during the hour: 80 before and 95 after would mean 15 MB more.
        state.counters["peak_rss_before_hour_MB"] = PeakRssMb();
        busy.Run(R"({"cmd":"advance","seconds":3600})");
        benchmark::DoNotOptimize(game::CurrencyController::GetTotalCoin());
        state.counters["peak_rss_MB"] = PeakRssMb();
    }
}
BENCHMARK(BM_OneSimulatedHourPeakRss)->Unit(benchmark::kSecond)->Iterations(1);

// 24 hours of 12 planes flying at 60 frames per second without a dump: the peak and the growth
// from hour 1 to hour 24 (resident and heap in use) show whether anything accumulates.
void BM_OneSimulatedDayMemory(benchmark::State& state) {
    for (auto _ : state) {
        BusyHangar busy;
        busy.Run(R"({"cmd":"advance","seconds":3600})");
        double rss1 = RssMb(), heap1 = HeapInUseMb(), peak1 = PeakRssMb();
        for (int hour = 2; hour <= 24; ++hour) busy.Run(R"({"cmd":"advance","seconds":3600})");
        benchmark::DoNotOptimize(game::CurrencyController::GetTotalCoin());
        double rss24 = RssMb(), heap24 = HeapInUseMb(), peak24 = PeakRssMb();
        state.counters["peak_rss_MB"] = peak24;
        state.counters["peak_rss_hour1_MB"] = peak1;
        state.counters["rss_hour1_MB"] = rss1;
        state.counters["rss_hour24_MB"] = rss24;
        state.counters["rss_growth_MB"] = rss24 - rss1;
        state.counters["heap_hour1_MB"] = heap1;
        state.counters["heap_growth_MB"] = heap24 - heap1;
    }
}
BENCHMARK(BM_OneSimulatedDayMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
