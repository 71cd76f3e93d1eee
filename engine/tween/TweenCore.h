#pragma once
#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenManager;

// Engine-internal: Tween's constructors from a core are protected; the factories go through this.
struct TweenFactory {
    static Tween From(std::shared_ptr<detail::TweenCore> c) { return Tween(std::move(c)); }
    static Sequence SeqFrom(std::shared_ptr<detail::TweenCore> c) { return Sequence(std::move(c)); }
};

}  // namespace engine

namespace engine::detail {

// The live engine's tween manager, or nullptr without an engine.
TweenManager* CurrentTweens();

// Calls cb through a copy when set: a callback may replace itself.
inline void Fire(const std::function<void()>& cb) {
    if (!cb) return;
    auto copy = cb;
    copy();
}

// Engine-internal state of one tween. Goto(t) puts it at t seconds after its creation (delay
// included), firing loop and completion callbacks crossed on the way.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    float delay = 0.0f;
    float duration = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool speedBased = false;
    bool orient = false;
    float orientOffset = 0.0f;
    bool playing = true;
    bool killed = false;
    bool inSequence = false;
    int createdFrame = 0;
    std::function<void()> onComplete, onUpdate, onStepComplete;
    std::vector<std::shared_ptr<LifeToken>> targets;  // the tween dies when any of these is deleted

    // Stepping from the manager.
    void Advance(double dt) { Goto(_elapsed + dt); }
    // Moves to t seconds after creation.
    virtual void Goto(double t);
    // Back to the state before its start value was applied (sequence loops).
    virtual void Rewind();
    // Jumps to the end (completion callbacks run).
    virtual void GotoEnd();
    bool TargetsAlive() const {
        for (auto& t : targets)
            if (!t->object) return false;
        return true;
    }
    // Seconds of one run including delay and loops (-1 for infinite loops).
    double TotalDuration() const {
        if (loops < 0) return -1.0;
        return delay + static_cast<double>(duration) * (loops < 1 ? 1 : loops);
    }
    double elapsed() const { return _elapsed; }
    bool completed() const { return _completed; }
    bool isTargeting(const Object* o) const {
        for (auto& t : targets)
            if (t->object == o) return true;
        return false;
    }

protected:
    // Reads start values; returns the length (units) a speed-based duration divides.
    virtual float OnStart() { return 0.0f; }
    // Applies eased progress e (0..1, may overshoot) of the raw progress p.
    virtual void Apply(float e, float p) = 0;

    double _elapsed = 0.0;
    bool _started = false;
    bool _completed = false;
    int _loopsDone = 0;
};

}  // namespace engine::detail
