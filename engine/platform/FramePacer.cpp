#include "engine/platform/FramePacer.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

FramePacer::FramePacer(Now now, Sleep sleep, int targetFps)
    : _now(std::move(now)), _sleep(std::move(sleep)), _fps(targetFps) {}

FramePacer FramePacer::Real(int targetFps) {
    return FramePacer(
        [] { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); },
        [](double seconds) {
            if (seconds > 0) SDL_Delay(Uint32(seconds * 1000.0));
        },
        targetFps);
}

void FramePacer::SetTargetFps(int fps) {
    _fps = fps;
    // Drops the old deadline; the next Wait sets one from the last frame's time and the new
    // period.
    _next = -1.0;
}

double FramePacer::Wait() {
    double now = _now();
    if (_last < 0) _last = now;
    if (_fps > 0) {
        const double period = 1.0 / double(_fps);
        if (_next < 0) _next = _last + period;
        if (now < _next) {
            // SDL_Delay works in whole milliseconds: repeat until the deadline (bounded, so a clock
            // that stands still cannot hang the loop).
            for (int i = 0; i < 1000 && now < _next; ++i) {
                _sleep(_next - now);
                now = _now();
            }
            _next += period;
        } else if (now - _next > period) {
            // With a period of 0.02 and a deadline of 1.00, arriving at 1.05 moves it to 1.07;
            // arriving at 1.01 keeps the schedule at 1.02.
            _next = now + period;
        } else {
            _next += period;
        }
    }
    double delta = std::min(now - _last, MAX_DELTA);
    _last = now;
    return std::max(0.0, delta);
}

}  // namespace engine
