// One headless frame of the arcade shooter mid-fight: the scene "Game" from its template with 200
// enemies on screen (tough enough to survive, so the count holds) and the highest weapon, the
// six-bullet fan, firing every 0.2 s; bullets hit, flash their enemy and vanish, or expire after
// 2 s. The finger is down, so the scene runs at full speed. Goal: under 1 ms per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "client/Client.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/input/PointerRouter.h"
#include "engine/template/Template.h"
#include "framework/template/JsonTemplateReader.h"
#include "shooter/Enemy.h"
#include "shooter/EnemySpawn.h"
#include "shooter/ShooterScene.h"
#include "shooter/WeaponController.h"
#include "shooter/Weapons.h"

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr int ENEMIES = 200;

void BM_ShooterFrame(benchmark::State& state) {
    engine::ProcessState::ResetAll();
    framework::JsonTemplateReader::Install();
    shooter::RegisterShooterBehaviours();
    auto eng = std::make_unique<engine::Engine>();
    client::Client::Create()->Init();
    eng->Step(DT);
    engine::Random::InitState(99);
    engine::Node* game = engine::Instantiate(engine::Template::Load("Shooter/Game"));
    shooter::EnemySpawn::Ins->SetEnabled(false);
    // The highest weapon of the top type: Line level 4, the six-bullet fan.
    shooter::WeaponController::Ins->PromoteWeapon(10);
    engine::TemplatePtr kind = engine::Template::Load("Shooter/Enemy2");
    // A 20 x 10 block over the upper screen, holding still, each with life for the whole run.
    for (int i = 0; i < ENEMIES; ++i) {
        engine::Node* n = engine::Instantiate(kind);
        n->SetPosition({-2.6f + 0.27f * float(i % 20), 0.5f + 0.45f * float(i / 20), 0.0f});
        n->SetRotation(180);
        auto* e = n->GetComponent<shooter::Enemy>();
        e->Init({1e9f, 10, "Shooter/Enemy2", 0});
        e->Speed = 0;
        shooter::EnemySpawn::Ins->allBoardEnemy.emplace_back(e);
    }
    eng->input().PointerDown({540, 1500});
    for (int i = 0; i < 180; ++i) eng->Step(DT);  // three seconds: bullets of every age in flight
    int64_t frames = 0;
    for (auto _ : state) {
        eng->Step(DT);
        ++frames;
    }
    state.counters["enemies"] = double(shooter::EnemySpawn::Ins->AliveCount());
    state.counters["weaponLevel"] = double(shooter::WeaponController::Ins->usingWeapon->Level);
    state.SetItemsProcessed(frames);
    (void)game;
    eng.reset();
    engine::ProcessState::ResetAll();
}
BENCHMARK(BM_ShooterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
