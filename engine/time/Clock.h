#pragma once
#include <cstdint>

namespace engine {

// Game time of one engine, advanced only by Engine::Step. Game time is scaled by timeScale;
// real time is not. Fixed steps of fixedDeltaTime follow game time.
class Clock {
public:
    static constexpr float DEFAULT_FIXED_STEP = 0.02f;

    // Scaled seconds since the engine started, and the scaled delta of this frame
    // (fixedDeltaTime while a fixed step runs).
    float time() const { return static_cast<float>(_inFixed ? _fixedTime : _time); }
    double timeAsDouble() const { return _inFixed ? _fixedTime : _time; }
    float deltaTime() const { return _inFixed ? _fixedDeltaTime : _deltaTime; }
    // Unscaled seconds since start and the unscaled delta of this frame.
    float unscaledTime() const { return static_cast<float>(_realTime); }
    double unscaledTimeAsDouble() const { return _realTime; }
    float unscaledDeltaTime() const { return _unscaledDeltaTime; }
    float realtimeSinceStartup() const { return static_cast<float>(_realTime); }
    // Time scale (>= 0); 0 freezes game time, routines on game time, tweens on game time and fixed steps.
    float timeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    float fixedDeltaTime() const { return _fixedDeltaTime; }
    // Sets the physics step (clamped to at least 0.001 s).
    void SetFixedDeltaTime(float step) { _fixedDeltaTime = step < 0.001f ? 0.001f : step; }
    // Game time at the start of the current or last fixed step.
    float fixedTime() const { return static_cast<float>(_fixedTime); }
    // Frames begun so far (1 during the first frame).
    int frameCount() const { return _frameCount; }
    // True while FixedUpdate and the physics step run.
    bool inFixedStep() const { return _inFixed; }

    // Engine-internal: begins a frame of realDt unscaled seconds.
    void BeginFrame(float realDt);
    // Engine-internal: true while another fixed step is due this frame; advances fixed time.
    bool NextFixedStep();
    void EndFixedSteps() { _inFixed = false; }

private:
    double _time = 0.0;
    double _realTime = 0.0;
    double _fixedTime = 0.0;
    double _fixedAccumulator = 0.0;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _timeScale = 1.0f;
    float _fixedDeltaTime = DEFAULT_FIXED_STEP;
    int _frameCount = 0;
    bool _inFixed = false;
};

}  // namespace engine
