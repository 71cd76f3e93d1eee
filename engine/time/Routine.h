#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class RoutineScheduler;

namespace detail {
// What a suspended routine waits for.
struct WaitRequest {
    enum class Kind { None, Seconds, RealSeconds, Frame, FixedStep, Until, Child };
    Kind kind = Kind::None;
    double seconds = 0.0;
    std::function<bool()> until;  // resumes when it returns true
    std::coroutine_handle<> child;
};
// Shared between a scheduled entry and the handles that observe it.
struct RoutineState {
    void* entry = nullptr;  // the scheduler's entry while it runs; null once ended
};
}  // namespace detail

// A timed routine: a C++20 coroutine returning Routine, started with Component::StartRoutine.
// Inside it, co_await WaitForSeconds(s), WaitForSecondsRealtime(s), NextFrame(), WaitForFixedUpdate(),
// WaitUntil(pred) or another Routine (runs it to its end first). Only the scheduler resumes it; its
// frame is destroyed when it ends or is stopped. Prefer member coroutines or free functions taking
// arguments by value: a lambda's captures do not live in the coroutine frame.
class Routine {
public:
    struct promise_type {
        detail::WaitRequest wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // Destroys a routine that was never started.
    ~Routine() {
        if (_h) _h.destroy();
    }

    // Awaiting a Routine runs it as a child; the parent goes on once the child has ended.
    auto operator co_await() && {
        struct Awaiter {
            Handle child;
            bool await_ready() const noexcept { return !child; }
            void await_suspend(Handle parent) {
                parent.promise().wait = {detail::WaitRequest::Kind::Child, 0.0, {}, child};
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{std::exchange(_h, {})};
    }

    // Scheduler-internal: hands the frame over.
    Handle Release() { return std::exchange(_h, {}); }

private:
    explicit Routine(Handle h) : _h(h) {}
    Handle _h;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits s seconds of game time (scaled by timeScale). Left-over time carries into the next wait.
inline detail::WaitAwaiter WaitForSeconds(float s) {
    return {{detail::WaitRequest::Kind::Seconds, static_cast<double>(s), {}, {}}};
}
// Waits s seconds of real time (not affected by timeScale).
inline detail::WaitAwaiter WaitForSecondsRealtime(float s) {
    return {{detail::WaitRequest::Kind::RealSeconds, static_cast<double>(s), {}, {}}};
}
// Waits until the routine phase of the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {{detail::WaitRequest::Kind::Frame, 0.0, {}, {}}};
}
// Waits until the end of the next physics step.
inline detail::WaitAwaiter WaitForFixedUpdate() {
    return {{detail::WaitRequest::Kind::FixedStep, 0.0, {}, {}}};
}
// Checks pred once per frame (from the next frame on) and goes on when it is true.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
    return {{detail::WaitRequest::Kind::Until, 0.0, std::move(pred), {}}};
}
// Checks pred once per frame and goes on when it is false.
inline detail::WaitAwaiter WaitWhile(std::function<bool()> pred) {
    return {{detail::WaitRequest::Kind::Until, 0.0, [p = std::move(pred)] { return !p(); }, {}}};
}

// A non-owning, copyable reference to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    // True while the routine has not ended or been stopped.
    bool IsRunning() const { return _state && _state->entry; }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> s) : _state(std::move(s)) {}
    std::shared_ptr<detail::RoutineState> _state;
};

}  // namespace engine
