// A busy hangar simulated headless: 12 places, 12 planes flying laps at 60 frames per game second.
// Reports game seconds simulated per wall second (goal: at least 2000 on one core). The boosted
// case runs the same hangar with speed x2 and auto merge on (laps 1.5 times as fast, a merge round
// every second; goal: at least 5000).
// `bench_hangar_sim --screenshots DIR` instead renders a new game and the busy hangar mid-lap into
// DIR with the software renderer.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/input/Camera.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/template/Template.h"
#include "engine/template/Templates.h"
#include "engine/text/FontLibrary.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "framework/template/JsonTemplateReader.h"
#include "game/hangar/CPlayerPrefs.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/GameData.h"
#include "game/hangar/HangarBehaviours.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/ParkingManager.h"
#include "game/hangar/ParkingPlace.h"
#include "game/hangar/Plane.h"
#include "game/hangar/RunSlotManager.h"
#include "game/hangar/SaveObject.h"
#include "game/hangar/Utils.h"
#include "game/rewards/AutoMerge.h"

namespace {

void FreshProcess() {
    engine::Engine::ResetStatics();
    engine::ResourceLoader::Reset();
    engine::Template::ClearCache();
    engine::PlayerPrefs::DeleteAll();
    game::CPlayerPrefs::Reset();
    game::Utils::Reset();
    game::CurrencyController::Reset();
    game::GameData::Reset();
    game::HomeController::ResetStatics();
    engine::SystemClock::SetManual(1767225600, 0);
    engine::ResourceLoader::SetPackagedRoot(std::string(HM_SOURCE_DIR) + "/assets");
    framework::JsonTemplateReader::Install();
    game::RegisterHangarBehaviours();
}

// Stores a hangar of `places` places, every one holding a flying plane of a different level.
void StoreBusyHangar(int places) {
    game::Utils::SetNumOfPlaces(places);
    game::Utils::SetReturnedPlane();
    game::Utils::SetUnlockedPlaneLevel(30);
    game::SaveObject save;
    // A row holds level, flying and place. 37 leaves 7 when divided by 30, and 7 shares no factor
    // with 30, so levels do not repeat within 30 places: places 0, 1 and 2 get levels 1, 8 and 15.
    // The highest possible level is 30, the one unlocked above.
    for (int i = 0; i < places; ++i) save.listPlanes.push_back({1 + (i * 37) % 30, true, i});
    game::CPlayerPrefs::SetString(game::SaveObject::KEY, save.ToJson());
}

// Runs the busy hangar of twelve flying planes (boosted: speed x2 and auto merge for the whole
// measurement) and counts game seconds per wall second.
void RunBusyHangar(benchmark::State& state, bool boosted) {
    FreshProcess();
    StoreBusyHangar(12);
    constexpr int64_t LONG_RUN = 100000000;
    if (boosted) game::Utils::SetSpeedX2Time(engine::SystemClock::Now() + LONG_RUN);
    auto eng = std::make_unique<engine::Engine>();
    engine::Instantiate(engine::Template::Load("UI/BaseUI"));
    // Take-offs are staggered 0.3 s apart: all twelve fly after 3.3 s.
    eng->RunFrames(240, 60.0f);
    if (!game::RunSlotManager::Ins || game::RunSlotManager::Ins->numRun != 12 || !game::AutoMerge::Ins) {
        state.SkipWithError("the busy hangar did not take off");
        return;
    }
    if (boosted) {
        game::AutoMerge::Ins->AddMergeTime(LONG_RUN);
        if (!game::Utils::IsSpeedX2() || !game::AutoMerge::Ins->IsRunning()) {
            state.SkipWithError("the boosters are not running");
            return;
        }
    }
    engine::decimal before = game::CurrencyController::GetTotalCoin();
    for (auto _ : state) eng->RunFrames(60, 60.0f);
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["coins_earned"] =
        std::stod((game::CurrencyController::GetTotalCoin() - before).ToString());
    eng.reset();
}

void HangarSim(benchmark::State& state) {
    RunBusyHangar(state, false);
}
BENCHMARK(HangarSim)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void HangarSimBoosted(benchmark::State& state) {
    RunBusyHangar(state, true);
}
BENCHMARK(HangarSimBoosted)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One frame of the busy hangar in which the layout changes (a grounded plane moves between the last
// two places), with the store on disk and committed at the frame's end as the program does: the
// price of keeping the hangar record current.
void HangarLayoutChangeFrame(benchmark::State& state) {
    FreshProcess();
    std::string tmpl = (std::filesystem::temp_directory_path() / "hm-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::filesystem::path dir(tmpl);
    engine::PlayerPrefs::Open(dir);
    StoreBusyHangar(12);
    game::SaveObject save = *game::SaveObject::FromJson(game::CPlayerPrefs::GetString(game::SaveObject::KEY));
    save.listPlanes[10].flying = false;
    save.listPlanes.pop_back();
    game::CPlayerPrefs::SetString(game::SaveObject::KEY, save.ToJson());
    auto eng = std::make_unique<engine::Engine>();
    eng->AddFrameHook(engine::FramePhase::EndOfFrame, [] { engine::PlayerPrefs::EndFrame(); });
    engine::Instantiate(engine::Template::Load("UI/BaseUI"));
    eng->RunFrames(240, 60.0f);
    game::ParkingManager* pm = game::ParkingManager::Ins;
    game::Plane* plane = pm ? pm->GetPlace(10)->GetPlane() : nullptr;
    if (!plane || plane->flying || !pm->GetPlace(11)->IsEmpty()) {
        state.SkipWithError("the hangar is not as stored");
        return;
    }
    int to = 11;
    for (auto _ : state) {
        plane->MoveToPlace(pm->GetPlace(to));
        to = 21 - to;
        eng->RunFrames(1, 60.0f);
    }
    eng.reset();
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(HangarLayoutChangeFrame)->Unit(benchmark::kMicrosecond);

int Screenshots(const std::string& dir) {
    engine::FontLibrary fonts;
    fonts.SetLanguage("en");
    int failures = 0;
    auto shoot = [&](const std::string& file) {
        engine::SoftwareRenderer renderer(&fonts);
        engine::SceneRenderer().Render(renderer);
        if (!renderer.SavePng(dir + "/" + file)) ++failures;
    };
    {
        FreshProcess();
        auto eng = std::make_unique<engine::Engine>();
        engine::Text::SetFontLibrary(&fonts);  // the font library belongs to the engine
        engine::Instantiate(engine::Template::Load("UI/BaseUI"));
        eng->RunFrames(30, 60.0f);
        shoot("hangar_new_game.png");
    }
    {
        FreshProcess();
        StoreBusyHangar(12);
        auto eng = std::make_unique<engine::Engine>();
        engine::Text::SetFontLibrary(&fonts);  // the font library belongs to the engine
        engine::Instantiate(engine::Template::Load("UI/BaseUI"));
        eng->RunFrames(60 * 4 + 17, 60.0f);
        shoot("hangar_busy.png");
    }
    {
        FreshProcess();
        game::Utils::SetNumOfPlaces(7);
        game::SaveObject save;
        save.listPlanes = {{1, false, 0}, {2, false, 1}, {5, true, 2}, {13, false, 4}, {41, false, 6}};
        save.listBoxes = {{3, 3, false}, {4, 5, true}};
        game::CPlayerPrefs::SetString(game::SaveObject::KEY, save.ToJson());
        auto eng = std::make_unique<engine::Engine>();
        engine::Text::SetFontLibrary(&fonts);  // the font library belongs to the engine
        engine::Instantiate(engine::Template::Load("UI/BaseUI"));
        eng->RunFrames(90, 60.0f);
        shoot("hangar_seven.png");
    }
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    // Handled before the benchmark library sees the arguments. The bound i + 1 < argc ensures a
    // directory follows; a flag given last is not matched here and goes on to the library. The
    // exit code is 1 if any picture failed to save.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshots") == 0) return Screenshots(argv[i + 1]) == 0 ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
