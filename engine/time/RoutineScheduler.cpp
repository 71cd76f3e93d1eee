#include "engine/time/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/ComponentAccess.h"
#include "engine/time/Clock.h"

namespace engine {

using Kind = detail::WaitRequest::Kind;

namespace {
// Rounding tolerance when comparing accumulated float frame times with a deadline.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

struct RoutineScheduler::Entry {
    Component* owner = nullptr;
    std::shared_ptr<detail::RoutineState> state;
    std::vector<Routine::Handle> stack;  // innermost routine last
    std::function<void()> task;          // timers only
    Kind kind = Kind::None;
    double deadline = 0.0;
    double scaledBase = 0.0;  // where the next scaled wait starts (carries overrun)
    double realBase = 0.0;
    int frame = 0;       // frame in which the current wait began
    int fixedSteps = 0;  // completed physics steps when the current wait began
    std::function<bool()> until;
    bool running = false;
    bool stopped = false;
    bool dead = false;
};

RoutineScheduler::RoutineScheduler(Clock& clock) : _clock(clock) {}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : _entries)
        if (!e->dead) Finish(*e);
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.owner = owner;
    e.state = std::make_shared<detail::RoutineState>();
    e.state->entry = &e;
    e.stack.push_back(h);
    e.scaledBase = _clock.timeAsDouble();
    e.realBase = _clock.unscaledTimeAsDouble();
    ComponentAccess::RoutineAdded(owner);
    _entries.push_back(std::move(entry));
    RoutineHandle handle(e.state);
    Advance(e);
    return handle;
}

RoutineHandle RoutineScheduler::Schedule(Component* owner, float delay, std::function<void()> task,
                                         bool realTime) {
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.owner = owner;
    e.state = std::make_shared<detail::RoutineState>();
    e.state->entry = &e;
    e.task = std::move(task);
    e.kind = realTime ? Kind::RealSeconds : Kind::Seconds;
    e.deadline = (realTime ? _clock.unscaledTimeAsDouble() : _clock.timeAsDouble()) + delay;
    e.frame = _clock.frameCount();
    ComponentAccess::RoutineAdded(owner);
    _entries.push_back(std::move(entry));
    return RoutineHandle(e.state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle._state || !handle._state->entry) return;
    Entry& e = *static_cast<Entry*>(handle._state->entry);
    // A coroutine cannot be destroyed while it executes, so a running entry is only flagged and
    // Advance finishes it at the next suspension.
    e.stopped = true;
    if (!e.running) Finish(e);
}

void RoutineScheduler::StopAll(Component* owner) {
    if (!ComponentAccess::HasRoutines(owner)) return;
    size_t n = _entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *_entries[i];
        if (e.dead || e.owner != owner) continue;
        e.stopped = true;
        if (!e.running) Finish(e);
    }
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    e.state->entry = nullptr;
    ComponentAccess::RoutineRemoved(e.owner);
    // Innermost first: a child's locals may refer to its parent's.
    while (!e.stack.empty()) {
        e.stack.back().destroy();
        e.stack.pop_back();
    }
    e.task = nullptr;
    e.until = nullptr;
}

void RoutineScheduler::Advance(Entry& e) {
    e.running = true;
    ++_depth;
    try {
        for (;;) {
            Routine::Handle top = e.stack.back();
            top.resume();
            if (e.stopped) break;
            if (top.done()) {
                top.destroy();
                e.stack.pop_back();
                if (e.stack.empty()) break;
                continue;  // the parent goes on at once
            }
            detail::WaitRequest& w = top.promise().wait;
            if (w.kind == Kind::Child) {
                // The awaiter gave up ownership of the child, so from here the stack owns it and
                // Finish destroys it if the entry is stopped.
                e.stack.push_back(Routine::Handle::from_address(w.child.address()));
                w = {};
                continue;  // the child starts at once
            }
            e.kind = w.kind;
            e.frame = _clock.frameCount();
            e.fixedSteps = _fixedSteps;
            e.until = std::move(w.until);
            // Measured from the base, not from now: a 0.5 s wait due at 10.5 but resumed at 10.52
            // is followed by one due at 11.0, not 11.02.
            if (w.kind == Kind::Seconds) e.deadline = e.scaledBase + w.seconds;
            if (w.kind == Kind::RealSeconds) e.deadline = e.realBase + w.seconds;
            w = {};
            break;
        }
    } catch (...) {
        // The exception is not handed to a parent routine: the whole stack is destroyed and it
        // goes on to the caller of Start or of the tick.
        e.running = false;
        --_depth;
        Finish(e);
        throw;
    }
    e.running = false;
    --_depth;
    if (e.stopped || e.stack.empty()) Finish(e);
}

void RoutineScheduler::TickFrame() {
    int frame = _clock.frameCount();
    double now = _clock.timeAsDouble();
    double realNow = _clock.unscaledTimeAsDouble();
    // Entries added during this pass lie past n and wait for a later tick.
    size_t n = _entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *_entries[i];
        if (e.dead || e.running || e.frame >= frame) continue;
        bool ready = false;
        switch (e.kind) {
            case Kind::Seconds:
                ready = now + TIME_EPSILON >= e.deadline;
                break;
            case Kind::RealSeconds:
                ready = realNow + TIME_EPSILON >= e.deadline;
                break;
            case Kind::Frame:
                ready = true;
                break;
            case Kind::Until:
                ready = !e.until || e.until();
                break;
            default:
                break;
        }
        if (!ready || e.dead) continue;
        if (e.task) {
            auto task = std::move(e.task);
            // Ended before the call, so inside the task its handle no longer reads as running and
            // stopping it there does nothing.
            Finish(e);
            task();
            continue;
        }
        // A finished time wait hands its exact deadline to the next wait, so no overrun is lost.
        e.scaledBase = e.kind == Kind::Seconds ? e.deadline : now;
        e.realBase = e.kind == Kind::RealSeconds ? e.deadline : realNow;
        Advance(e);
    }
    Compact();
}

void RoutineScheduler::TickFixed() {
    ++_fixedSteps;
    size_t n = _entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *_entries[i];
        // A wait begun in this very step has fixedSteps equal to _fixedSteps and is skipped:
        // recorded at 4, it resumes when the counter reaches 5.
        if (e.dead || e.running || e.kind != Kind::FixedStep || e.fixedSteps >= _fixedSteps) continue;
        e.scaledBase = _clock.timeAsDouble();
        e.realBase = _clock.unscaledTimeAsDouble();
        Advance(e);
    }
}

size_t RoutineScheduler::activeCount() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](auto& e) { return !e->dead; }));
}

void RoutineScheduler::Compact() {
    // An Advance further up the call stack still refers to its entry, so nothing may be erased
    // yet.
    if (_depth > 0) return;
    std::erase_if(_entries, [](auto& e) { return e->dead; });
}

}  // namespace engine
