#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/EngineServices.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Clock.h"

namespace engine {

class Lifecycle;
class RoutineScheduler;
class TweenManager;
class Physics2D;
class PointerRouter;

// Points in a frame where other systems can run work (see Engine::Step for the order).
enum class FramePhase {
    BeginFrame,  // after the clock advanced, before Start/FixedUpdate: host hand-over, web and load pumps
    Render,      // after end-of-frame destroys and scene switches: drawing
    EndOfFrame,  // last: store group commits, screenshots
};

// Supplies frames to Engine::Run: the desktop backend polls its window, the headless one counts.
class IFrameSource {
public:
    virtual ~IFrameSource() = default;
    // Called before each frame; returns the unscaled seconds since the previous frame, or a
    // negative value to stop the loop.
    virtual float BeginFrame(class Engine& engine) = 0;
    // Called after each frame (present, sleep to the target frame rate).
    virtual void EndFrame(class Engine&) {}
};

// Steps a fixed number of frames at a given frame rate, without a window.
class HeadlessFrameSource : public IFrameSource {
public:
    HeadlessFrameSource(int frames, float fps) : _left(frames), _dt(fps > 0 ? 1.0f / fps : 1.0f / 60) {}
    float BeginFrame(Engine&) override { return _left-- > 0 ? _dt : -1.0f; }

private:
    int _left;
    float _dt;
};

// The engine: one per process at a time (Engine::Current). Owns the clock, scenes and frame
// systems. Main thread only. Destroying it destroys every node (OnDisable/OnDestroy run).
//
// One Step(dt):
//   1. clock advances (frameCount, deltaTime = dt * timeScale)   2. BeginFrame hooks
//   3. pending Start calls                                       4. fixed steps: FixedUpdate, physics
//      contacts, routines waiting for a physics step             5. queued pointer events
//   6. Update   7. routines and timers   8. tweens   9. LateUpdate
//  10. deferred destroys, then scene switches   11. Render hooks   12. EndOfFrame hooks
// Work added while a phase runs (components, routines, tweens, hooks) starts in the next frame.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine, or nullptr.
    static Engine* Current();
    // The live engine; throws std::logic_error when none exists.
    static Engine& Get();

    Clock& clock() { return _clock; }
    SceneManager& scenes() { return _scenes; }
    RoutineScheduler& routines() { return *_routines; }
    TweenManager& tweens() { return *_tweens; }
    Physics2D& physics() { return *_physics; }
    PointerRouter& input() { return *_input; }
    // Canvases, templates, fonts, UI loaders, textures and atlases of this engine (see
    // EngineServices); adopted from the standby set at construction, destroyed with the engine.
    EngineServices& services() { return *_services; }
    // Engine-internal: the component lifecycle that Node and Component report to.
    Lifecycle& lifecycle() { return *_life; }

    // Runs one frame of dt unscaled seconds.
    void Step(float dt);
    // Runs frames from source until it returns a negative dt or Quit is requested; then delivers
    // OnApplicationQuit. Returns the number of frames run.
    int Run(IFrameSource& source);
    // Headless: runs n frames of 1/fps seconds each.
    void RunFrames(int frames, float fps = 60.0f);
    // True while Step runs.
    bool inFrame() const { return _inFrame; }

    // Registers work at a phase of every frame; returns an id for RemoveFrameHook. Hooks run in
    // registration order; one added during a frame first runs in the next frame.
    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);

    // Application notifications to every active and enabled component.
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    // Delivers OnApplicationQuit (once) and makes Run stop after the current frame.
    void Quit();
    bool quitRequested() const { return _quitRequested; }

    // Settings read by the platform backend.
    int targetFrameRate = 60;
    bool screenNeverSleeps = false;
    int screenWidth = 1080;
    int screenHeight = 1920;

    // Puts every process-wide engine static (Random, SystemClock, registered paths) back to its
    // start state. Tests call it between cases; the Engine itself is reset by destroying it.
    static void ResetStatics();

private:
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
        int frame;  // the frame in which it was added (0: between frames)
    };

    void RunHooks(FramePhase phase);
    void CompactHooks();

public:
    // Defers Awake/OnEnable of components added in its scope until it ends, so a whole tree exists
    // before any of it wakes (template instantiation, scene building).
    class AwakeBatch {
    public:
        explicit AwakeBatch(Engine& e);
        ~AwakeBatch();
        AwakeBatch(const AwakeBatch&) = delete;
        AwakeBatch& operator=(const AwakeBatch&) = delete;

    private:
        Engine& _e;
    };

private:
    Clock _clock;
    std::unique_ptr<Lifecycle> _life;  // before the scenes: they tear down through it
    SceneManager _scenes;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<Physics2D> _physics;
    std::unique_ptr<PointerRouter> _input;
    std::vector<Hook> _hooks;
    int _nextHookId = 1;
    bool _inFrame = false;      // Start..scene switches (deferred LoadScene)
    bool _inHookFrame = false;  // the whole Step, hooks included
    bool _quitRequested = false;
    bool _quitDelivered = false;
    bool _hookHoles = false;
    std::unique_ptr<EngineServices> _services = EngineServices::TakeStandby();
};

}  // namespace engine
