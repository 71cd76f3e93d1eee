/*
 * Drives the frame loop and the lifecycle of components. Activation enters a component in _live
 * and in the list of each phase it takes part in, Step walks those lists, and deactivation blanks
 * its slots. Starts, destroys and batched awakes wait in queues of Ref, which are swapped out
 * before they are drained so that callbacks can queue more. Loops over the live, phase and hook
 * lists go by index up to a size taken beforehand, because callbacks may append; the gaps are
 * closed by Compact at the end of Step.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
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

// Which per-frame hooks the component's class overrides: components that keep the empty base
// FixedUpdate/Update/LateUpdate are left out of that phase's list. GCC resolves a bound pointer to
// member to the final overrider's address; elsewhere every component is in every list.
bool Engine::OverridesHook(Component* c, int phase) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    using Fn = void (*)(Component*);
    using Hook = void (Component::*)();
    // Indexed by phase, so the order must match FIXED_PHASE, UPDATE_PHASE and LATE_PHASE.
    static const Hook hooks[3] = {&Component::FixedUpdate, &Component::Update, &Component::LateUpdate};
    static Component base;  // a plain Component: its hooks are the empty defaults
    static const Fn defaults[3] = {(Fn)(base.*hooks[0]), (Fn)(base.*hooks[1]), (Fn)(base.*hooks[2])};
    return (Fn)(c->*hooks[phase]) != defaults[phase];
#pragma GCC diagnostic pop
#else
    (void)c;
    (void)phase;
    return true;
#endif
}

Engine::Engine()
    : _scenes(*this),
      _routines(std::make_unique<RoutineScheduler>(_clock)),
      _tweens(std::make_unique<TweenManager>(_clock)),
      _physics(std::make_unique<Physics2D>()),
      _input(std::make_unique<PointerRouter>()) {
    // A throw here skips the destructor, so the engine that already exists stays current.
    if (g_current) throw std::logic_error("engine::Engine: only one engine may exist at a time");
    g_current = this;
    detail::timeClock = &_clock;
}

Engine::~Engine() {
    // Nodes go while g_current and the clock are still set, so their OnDisable and OnDestroy can
    // use Engine::Get.
    _scenes.UnloadAll();
    RunDestroys();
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

void Engine::ActivateComponent(Component* c) {
    if (c->_live) return;
    c->_live = true;
    // The component remembers its index in each list, so deactivation finds its slots without a
    // search.
    c->_updateSlot = static_cast<int>(_live.size());
    _live.push_back(c);
    for (int p = 0; p < PHASE_COUNT; ++p)
        if (OverridesHook(c, p)) {
            c->_phaseSlots[p] = static_cast<int>(_phaseLists[p].size());
            _phaseLists[p].push_back(c);
        }
    c->OnEnable();
    // OnEnable may have disabled the component again, so _live is checked once more before Start
    // is queued.
    if (c->_live && !c->_started) QueueStart(c);
}

void Engine::DeactivateComponent(Component* c) {
    if (!c->_live) return;
    c->_live = false;
    if (c->_updateSlot >= 0) {
        // Blanked, not erased: erasing would shift later components under a running loop and make
        // their stored slots wrong.
        _live[c->_updateSlot] = nullptr;
        _liveHoles = true;
    }
    c->_updateSlot = -1;
    for (int p = 0; p < PHASE_COUNT; ++p)
        if (c->_phaseSlots[p] >= 0) {
            _phaseLists[p][c->_phaseSlots[p]] = nullptr;
            c->_phaseSlots[p] = -1;
        }
    c->OnDisable();
}

void Engine::QueueStart(Component* c) {
    // Keeps one entry per component, even when it is disabled and enabled again before its Start.
    if (c->_startQueued) return;
    c->_startQueued = true;
    _startQueue.emplace_back(c);
}

void Engine::QueueDestroy(Object* o) {
    _destroyQueue.emplace_back(o);
}

void Engine::EndAwakeBatch() {
    // Batches nest; only the end of the outermost one wakes the components.
    if (--_batchDepth > 0) return;
    std::vector<Ref<Component>> pending;
    pending.swap(_pendingAwake);
    // All flags are cleared before the first Awake, since the queue that they refer to has already
    // been taken.
    for (auto& ref : pending)
        if (Component* c = ref.Get()) c->_pendingAwake = false;
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || c->_awake || c->_destroying || !c->_node->activeInHierarchy()) continue;
        c->_awake = true;
        c->Awake();
    }
    // A second pass, so every Awake of the batch has run before the first OnEnable. The conditions
    // are tested again because an Awake may have disabled or destroyed components.
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || !c->_awake || c->_destroying || !c->_enabled || !c->_node->activeInHierarchy()) continue;
        ActivateComponent(c);
    }
}

void Engine::RunStarts() {
    // Components enabled inside a Start also start this frame; the bound stops runaway chains.
    for (int round = 0; round < 64 && !_startQueue.empty(); ++round) {
        std::vector<Ref<Component>> queue;
        queue.swap(_startQueue);
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            c->_startQueued = false;
            // A component disabled while waiting loses its place here without being marked
            // started, so its next activation queues it again.
            if (!c->_live || c->_started) continue;
            c->_started = true;
            c->Start();
        }
    }
}

// Calls one per-frame hook on the started live components of that phase's list; components
// activated meanwhile wait for the next frame.
template <int Phase>
void Engine::RunPhase() {
    std::vector<Component*>& list = _phaseLists[Phase];
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Null marks a component deactivated since the last Compact. One activated after this
        // frame's Start calls is listed but not started, and is passed over.
        if (!c || !c->_started) continue;
        if constexpr (Phase == FIXED_PHASE) c->FixedUpdate();
        if constexpr (Phase == UPDATE_PHASE) c->Update();
        if constexpr (Phase == LATE_PHASE) c->LateUpdate();
    }
}

template <class F>
void Engine::ForEachLive(F&& f) {
    size_t n = _live.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = _live[i]) f(c);
}

void Engine::DisableSubtree(Node* node) {
    node->_destroying = true;
    // Read before the flag is cleared: only components of a node that was active get deactivated
    // here.
    bool wasActive = node->_activeInHierarchy;
    node->_activeInHierarchy = false;
    for (size_t i = 0; i < node->_components.size(); ++i) {
        Component* c = node->_components[i].get();
        c->_destroying = true;
        c->StopAllRoutines();
        if (wasActive) DeactivateComponent(c);
    }
    for (size_t i = 0; i < node->_children.size(); ++i) DisableSubtree(node->_children[i].get());
}

void Engine::CallOnDestroySubtree(Node* node) {
    for (size_t i = 0; i < node->_components.size(); ++i) {
        Component* c = node->_components[i].get();
        // A component that never woke gets no OnDestroy.
        if (c->_awake) c->OnDestroy();
        // Stops routines that OnDisable or OnDestroy may have started after the first stop in
        // DisableSubtree.
        c->StopAllRoutines();
        c->OnDetaching();
    }
    for (size_t i = 0; i < node->_children.size(); ++i) CallOnDestroySubtree(node->_children[i].get());
}

void Engine::DestroyNow(Node* node) {
    // The whole subtree is disabled before the first OnDestroy runs, and nothing is freed until
    // every OnDestroy has returned.
    DisableSubtree(node);
    CallOnDestroySubtree(node);
    std::unique_ptr<Node> owned = node->DetachFromOwner();
    owned.reset();
}

void Engine::DestroyNow(Component* c) {
    Node* node = c->_node;
    if (node->_destroying) return;  // the node's own destroy takes it along
    c->_destroying = true;
    c->StopAllRoutines();
    DeactivateComponent(c);
    if (c->_awake) c->OnDestroy();
    c->StopAllRoutines();
    c->OnDetaching();
    auto& list = node->_components;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    // The node owns its components, so this erase frees c; it must not be used afterwards.
    if (it != list.end()) list.erase(it);
}

void Engine::RunDestroys() {
    // Destroys queued by OnDisable or OnDestroy run in a further round. After 64 rounds the rest
    // stay queued for the next call.
    for (int round = 0; round < 64 && !_destroyQueue.empty(); ++round) {
        std::vector<Ref<Object>> queue;
        queue.swap(_destroyQueue);
        for (auto& ref : queue) {
            Object* o = ref.Get();
            if (!o) continue;
            if (auto* n = dynamic_cast<Node*>(o))
                DestroyNow(n);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyNow(c);
        }
    }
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

void Engine::Compact() {
    if (_liveHoles) {
        std::erase(_live, nullptr);
        // Erasing moved the components, so each must learn its new index before it can be
        // deactivated correctly.
        for (size_t i = 0; i < _live.size(); ++i) _live[i]->_updateSlot = static_cast<int>(i);
        for (int p = 0; p < PHASE_COUNT; ++p) {
            auto& list = _phaseLists[p];
            std::erase(list, nullptr);
            for (size_t i = 0; i < list.size(); ++i) list[i]->_phaseSlots[p] = static_cast<int>(i);
        }
        _liveHoles = false;
    }
    if (_hookHoles) {
        std::erase_if(_hooks, [](const Hook& h) { return !h.fn; });
        _hookHoles = false;
    }
}

void Engine::Step(float dt) {
    if (_inHookFrame) throw std::logic_error("engine::Engine::Step: called from inside a frame");
    struct Guard {
        Engine& e;
        // Runs on exceptions too; otherwise a throwing callback would leave the flags set and
        // every later Step would throw.
        ~Guard() { e._inFrame = e._inHookFrame = false; }
    } guard{*this};
    _inHookFrame = true;
    _clock.BeginFrame(dt);
    RunHooks(FramePhase::BeginFrame);
    _inFrame = true;
    RunStarts();
    // A frame may hold no fixed step or several, depending on the time the clock has gathered.
    while (_clock.NextFixedStep()) {
        RunPhase<FIXED_PHASE>();
        _physics->Step();
        _routines->TickFixed();
    }
    _clock.EndFixedSteps();
    _input->Dispatch();
    RunPhase<UPDATE_PHASE>();
    _routines->TickFrame();
    _tweens->Update();
    RunPhase<LATE_PHASE>();
    RunDestroys();
    _scenes.ProcessPending(_clock.frameCount());
    // Takes the destroys queued during scene switches, so those objects are gone before drawing.
    RunDestroys();
    _inFrame = false;
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::EndOfFrame);
    Compact();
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
    // Reaches live components whose Start has not run yet as well, since only the phase lists are
    // filtered by _started.
    ForEachLive([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::NotifyFocus(bool focused) {
    ForEachLive([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Engine::Quit() {
    _quitRequested = true;
    if (_quitDelivered) return;
    _quitDelivered = true;
    ForEachLive([](Component* c) { c->OnApplicationQuit(); });
}

void Engine::ResetStatics() {
    Random::Shared().Seed(Random::DEFAULT_SEED);
    SystemClock::UseSystem();
    TweenPath::ClearRegistry();
}

}  // namespace engine
