#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/time/Routine.h"

namespace engine {

class Clock;
class Component;

// Engine-internal: runs every routine and timer, each owned by a component, from the main loop.
// Nothing else resumes a routine; stopping destroys its frames (deferred while it is executing).
class RoutineScheduler {
public:
    explicit RoutineScheduler(Clock& clock);
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait, then from the frame loop.
    RoutineHandle Start(Component* owner, Routine routine);
    // Runs task once, delay seconds later (scaled or real), unless stopped first.
    RoutineHandle Schedule(Component* owner, float delay, std::function<void()> task, bool realTime);
    void Stop(const RoutineHandle& handle);
    void StopAll(Component* owner);

    // Resumes routines whose time, frame or condition wait is over (once per frame, after Update).
    void TickFrame();
    // Resumes routines waiting for a physics step (after each step's contacts).
    void TickFixed();
    // Routines and timers not yet ended.
    size_t activeCount() const;

private:
    struct Entry;
    void Advance(Entry& e);
    void Finish(Entry& e);
    void Compact();

    Clock& _clock;
    std::vector<std::unique_ptr<Entry>> _entries;
    int _fixedSteps = 0;
    int _depth = 0;
};

}  // namespace engine
