#pragma once
#include <functional>

namespace engine {

// Keeps a loop at a target frame rate. Time comes from an injected source (seconds, monotonic) and
// waiting from an injected sleeper, so tests run it on a fake clock.
class FramePacer {
public:
    using Now = std::function<double()>;
    using Sleep = std::function<void(double seconds)>;

    FramePacer(Now now, Sleep sleep, int targetFps = 60);
    // A pacer on SDL's performance counter and SDL_Delay.
    static FramePacer Real(int targetFps = 60);

    // Frames per second to hold; <= 0 means run unpaced.
    void SetTargetFps(int fps);
    int TargetFps() const { return _fps; }

    // Ends a frame: waits until the frame's deadline, then returns the seconds since the previous
    // call (the frame's delta, capped at MaxDelta). A loop that fell behind by more than one frame
    // starts a fresh schedule instead of rushing to catch up.
    double Wait();
    // Longest delta Wait returns (a stall in a debugger must not become a huge step).
    static constexpr double MAX_DELTA = 0.25;

private:
    Now _now;
    Sleep _sleep;
    int _fps;
    double _next = -1.0;
    double _last = -1.0;
};

}  // namespace engine
