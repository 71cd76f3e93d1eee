// One headless frame of a busy scene: 1,000 active nodes with an updating component, 200 running
// tweens, 200 routines waiting on timers and 100 colliders (some overlapping each step).
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

class Spinner : public Component {
public:
    float angle = 0;

protected:
    FrameHook frameHooks() const override { return FrameHook::Update; }
    void Update() override { angle += 30.0f * Time::deltaTime(); }
};

class Waiter : public Component {
public:
    int wakes = 0;
    // The coroutine has no end: each wake-up counts and then starts a new wait, so the number of
    // waiting routines stays constant during the measurement.
    Routine Loop(float period) {
        for (;;) {
            co_await WaitForSeconds(period);
            ++wakes;
        }
    }
};

class ContactCounter : public Component {
public:
    int enters = 0;

protected:
    void OnTriggerEnter2D(Collider2D*) override { ++enters; }
};

void BM_EngineFrame(benchmark::State& state) {
    Engine engine;
    // The fixed seed gives the same positions and tween targets in every run, so runs can be
    // compared.
    Random rnd(12345);
    Node* root = Node::Create("root");
    std::vector<Node*> nodes;
    for (int i = 0; i < 1000; ++i) {
        // The first 100 nodes hang from the root and the other 900 from those, nine each: node 250
        // is a child of node 50. Since i % 100 is below i here, the parent exists already. Moving
        // one of the first 100 also moves its children.
        Node* n = Node::Create("n" + std::to_string(i), i < 100 ? root : nodes[i % 100]);
        n->SetLocalPosition({rnd.NextRange(-5.0f, 5.0f), rnd.NextRange(-8.0f, 8.0f), 0});
        n->AddComponent<Spinner>();
        nodes.push_back(n);
    }
    // Nodes 0 to 199 move. Endless loops keep all 200 tweens active however many frames are
    // measured; finite ones would run out and lighten the load.
    for (int i = 0; i < 200; ++i)
        Tween::LocalMove(nodes[i], {rnd.NextRange(-5.0f, 5.0f), rnd.NextRange(-8.0f, 8.0f), 0}, 1.5f)
            .SetEase(Ease::InOutQuad)
            .Loops(-1, LoopType::Yoyo);
    for (int i = 0; i < 200; ++i) {
        auto* w = nodes[200 + i]->AddComponent<Waiter>();
        // Periods run from 0.25 to 0.74 s, four routines to each, which spreads the wake-ups over
        // many frames.
        w->StartRoutine(w->Loop(0.25f + 0.01f * (i % 50)));
    }
    for (int i = 0; i < 100; ++i) {
        Node* n = nodes[i * 7];  // a mix of tweened and still nodes
        // Odd turns get a box trigger, even ones a circle whose trigger flag is left at its
        // default, so there are 50 of each.
        if (i % 2) {
            auto* c = n->AddComponent<BoxCollider2D>();
            c->size = {0.8f, 0.8f};
            c->isTrigger = true;
        } else {
            n->AddComponent<CircleCollider2D>()->radius = 0.4f;
        }
        n->AddComponent<ContactCounter>();
    }
    engine.Step(1.0f / 60);  // Start calls happen outside the measured frames
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["tweens"] = Tween::ActiveCount();
}

}  // namespace

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
