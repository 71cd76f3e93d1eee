/*
 * Lets a component run a task after a delay, with the handle's lifetime controlling the pending
 * task. Both schedule calls check the owner and then register with the engine's routine scheduler,
 * and stopping goes back through that scheduler.
 */
#include "engine/time/Timer.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/RoutineScheduler.h"

namespace engine {

TimerHandle::TimerHandle(TimerHandle&& o) noexcept : _routine(std::move(o._routine)) {
    o._routine = {};
}

TimerHandle& TimerHandle::operator=(TimerHandle&& o) noexcept {
    if (this != &o) {
        // The task already held is cancelled before the new one is taken over.
        Stop();
        _routine = std::move(o._routine);
        o._routine = {};
    }
    return *this;
}

TimerHandle::~TimerHandle() {
    Stop();
}

void TimerHandle::Stop() {
    // Without a current engine there is no scheduler to tell, so the reference is just dropped.
    if (_routine.IsRunning())
        if (Engine* e = Engine::Current()) e->routines().Stop(_routine);
    _routine = {};
}

TimerHandle Timer::Schedule(Component* behaviour, float delay, std::function<void()> task) {
    // The null test comes first because the other two dereference behaviour.
    if (!behaviour || !behaviour->node()->activeInHierarchy() || behaviour->IsDestroying()) {
        Log::Warning("Timer::Schedule: the behaviour is missing or its node is inactive; task dropped");
        return {};
    }
    return TimerHandle(Engine::Get().routines().Schedule(behaviour, delay, std::move(task), false));
}

TimerHandle Timer::ScheduleRealtime(Component* behaviour, float delay, std::function<void()> task) {
    if (!behaviour || !behaviour->node()->activeInHierarchy() || behaviour->IsDestroying()) {
        Log::Warning(
            "Timer::ScheduleRealtime: the behaviour is missing or its node is inactive; task dropped");
        return {};
    }
    return TimerHandle(Engine::Get().routines().Schedule(behaviour, delay, std::move(task), true));
}

}  // namespace engine
