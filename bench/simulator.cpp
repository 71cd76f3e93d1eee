// The balance simulator: 24 game hours of the greedy bot, the whole game run through the driver's
// commands on one core. The goal is under 10 s of wall time; "game_hours_per_s" is the speed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "app/Simulator.h"
#include "engine/core/Log.h"

namespace {

void BM_SimulateGreedyDay(benchmark::State& state) {
    size_t rows = 0;
    for (auto _ : state) {
        app::Simulator::Settings s;
        s.hours = 24;
        s.strategy = app::Simulator::Strategy::Greedy;
        std::ostringstream csv;
        std::string error;
        if (!app::Simulator::Run(s, csv, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const std::string text = csv.str();
        rows = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) - 1;
    }
    state.counters["rows"] = double(rows);
    state.counters["game_hours_per_s"] =
        benchmark::Counter(24.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulateGreedyDay)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
