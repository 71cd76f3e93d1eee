#include "engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/Physics2D.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/SystemClock.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine()
    : _life(std::make_unique<Lifecycle>()),
      _scenes(*this),
      _routines(std::make_unique<RoutineScheduler>(_clock)),
      _tweens(std::make_unique<TweenManager>(_clock)),
      _physics(std::make_unique<Physics2D>()),
      _input(std::make_unique<PointerRouter>()) {
    if (g_current) throw std::logic_error("engine::Engine: only one engine may exist at a time");
    g_current = this;
    detail::timeClock = &_clock;
}

Engine::~Engine() {
    _scenes.UnloadAll();
    _life->RunDestroys();
    g_current = nullptr;
    detail::timeClock = &detail::idleClock;
}

Engine* Engine::Current() {
    return g_current;
}

Engine& Engine::Get() {
    if (!g_current) throw std::logic_error("engine::Engine: no engine exists");
    return *g_current;
}

Engine::AwakeBatch::AwakeBatch(Engine& e) : _e(e) {
    _e._life->BeginAwakeBatch();
}

Engine::AwakeBatch::~AwakeBatch() {
    _e._life->EndAwakeBatch();
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    int id = _nextHookId++;
    // Marks the hook with the current frame so that RunHooks passes over it until the next one:
    // added during the Update of frame 7, it misses that frame's Render and first runs in frame 8.
    _hooks.push_back({id, phase, std::move(hook), _inHookFrame ? _clock.frameCount() : 0});
    return id;
}

void Engine::RemoveFrameHook(int id) {
    for (auto& h : _hooks)
        if (h.id == id) {
            // Emptied in place, because RunHooks may be walking the list; Compact drops the entry
            // later.
            h.fn = nullptr;
            _hookHoles = true;
        }
}

void Engine::RunHooks(FramePhase phase) {
    size_t n = _hooks.size();
    for (size_t i = 0; i < n; ++i) {
        if (_hooks[i].phase != phase || !_hooks[i].fn) continue;
        if (_hooks[i].frame == _clock.frameCount()) continue;
        auto fn = _hooks[i].fn;  // a copy: the hook may add hooks and move the list
        fn();
    }
}

void Engine::CompactHooks() {
    if (!_hookHoles) return;
    std::erase_if(_hooks, [](const Hook& h) { return !h.fn; });
    _hookHoles = false;
}

void Engine::Step(float dt) {
    if (_inHookFrame) throw std::logic_error("engine::Engine::Step: called from inside a frame");
    struct Guard {
        Engine& e;
        ~Guard() { e._inFrame = e._inHookFrame = false; }
    } guard{*this};
    _inHookFrame = true;
    _clock.BeginFrame(dt);
    RunHooks(FramePhase::BeginFrame);
    _inFrame = true;
    _life->RunStarts();
    while (_clock.NextFixedStep()) {
        _life->RunFixedUpdate();
        _physics->Step();
        _routines->TickFixed();
    }
    _clock.EndFixedSteps();
    _input->Dispatch();
    _life->RunUpdate();
    _routines->TickFrame();
    _tweens->Update();
    _life->RunLateUpdate();
    _life->RunDestroys();
    _scenes.ProcessPending(_clock.frameCount());
    _life->RunDestroys();
    _inFrame = false;
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::EndOfFrame);
    _life->Compact();
    CompactHooks();
}

int Engine::Run(IFrameSource& source) {
    int frames = 0;
    while (!_quitRequested) {
        float dt = source.BeginFrame(*this);
        // A negative time ends the loop before a Step, so that call is not counted: a headless
        // source of 3 frames returns 3.
        if (dt < 0.0f) break;
        Step(dt);
        source.EndFrame(*this);
        ++frames;
    }
    // Also covers a source that ran out without a quit request; _quitDelivered keeps
    // OnApplicationQuit from being sent twice.
    Quit();
    return frames;
}

void Engine::RunFrames(int frames, float fps) {
    float dt = fps > 0 ? 1.0f / fps : 1.0f / 60.0f;
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::NotifyPause(bool paused) {
    _life->NotifyPause(paused);
}

void Engine::NotifyFocus(bool focused) {
    _life->NotifyFocus(focused);
}

void Engine::Quit() {
    _quitRequested = true;
    if (_quitDelivered) return;
    _quitDelivered = true;
    _life->NotifyQuit();
}

void Engine::ResetStatics() {
    Random::Shared().Seed(Random::DEFAULT_SEED);
    SystemClock::UseSystem();
    TweenPath::ClearRegistry();
}

}  // namespace engine
