#pragma once
#include <functional>

#include "engine/time/Routine.h"

namespace engine {

class Component;

// Move-only handle of a scheduled task. Destroying it or calling Stop cancels the task, unless it
// was detached (then only the owner's deactivation or destruction cancels it).
class [[nodiscard]] TimerHandle {
public:
    TimerHandle() = default;
    TimerHandle(TimerHandle&& o) noexcept;
    TimerHandle& operator=(TimerHandle&& o) noexcept;
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle();

    // Cancels the task if it has not run yet.
    void Stop();
    // True until the task has run or been cancelled.
    bool IsRunning() const { return _routine.IsRunning(); }
    // Lets the task run without this handle; the handle becomes empty.
    void Detach() { _routine = {}; }

private:
    friend class Timer;
    explicit TimerHandle(RoutineHandle r) : _routine(std::move(r)) {}
    RoutineHandle _routine;
};

// One-shot delayed tasks on a component.
class Timer {
public:
    // Runs task once, delay seconds of game time later, on behaviour's node. The task does not run
    // when the node is deactivated or destroyed first, or the handle is stopped or dropped.
    // A behaviour on an inactive node gets an empty handle and the task never runs.
    static TimerHandle Schedule(Component* behaviour, float delay, std::function<void()> task);
    // The same on real (unscaled) time.
    static TimerHandle ScheduleRealtime(Component* behaviour, float delay, std::function<void()> task);
};

}  // namespace engine
