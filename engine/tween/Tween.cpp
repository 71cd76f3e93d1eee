#include "engine/tween/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace detail {

// Takes time since creation, delay included, not a step. With delay 1, duration 2, three Yoyo
// loops and t = 3.5, active is 2.5, idx 1 and p 0.25; the odd loop runs backwards, so 0.75 is
// eased and applied, and one onStepComplete has fired by then.
void TweenCore::Goto(double t) {
    if (killed) return;
    _elapsed = t;
    if (t < delay) return;
    // Start values are read when the delay is over, not at creation, so a tween picks up wherever
    // its target is by then.
    if (!_started) {
        _started = true;
        float length = OnStart();
        // For a speed-based tween duration holds units per second until this point: a length of 10
        // at 5 becomes 2 seconds. The _started guard keeps it from being converted twice.
        if (speedBased) duration = duration > 0.0f ? length / duration : 0.0f;
    }
    double active = t - delay;
    int total = loops < 0 ? INT_MAX : std::max(1, loops);
    bool finished;
    int idx;
    double p;
    if (duration <= 0.0f) {
        // Without a length a finite tween ends at once. It takes the last loop's index so that an
        // even number of Yoyo loops still ends on the start value.
        finished = loops >= 0;
        idx = finished ? total - 1 : 0;
        p = 1.0;
    } else {
        double cycles = std::floor(active / duration);
        // Capped so that a long-running endless tween cannot overflow the int conversion.
        idx = cycles >= INT_MAX - 1 ? INT_MAX - 1 : static_cast<int>(cycles);
        finished = loops >= 0 && idx >= total;
        if (finished) {
            idx = total - 1;
            p = 1.0;
        } else {
            p = (active - static_cast<double>(idx) * duration) / duration;
        }
    }
    float pp = static_cast<float>(p);
    if (loopType == LoopType::Yoyo && idx % 2 == 1) pp = 1.0f - pp;
    Apply(EaseValue(ease, pp), pp);
    Fire(onUpdate);
    int crossed = finished ? total : idx;
    // One large step can cross several loops, and each gets its own callback. Any callback may
    // kill the tween, so killed is tested again every time.
    while (_loopsDone < crossed && !killed) {
        ++_loopsDone;
        Fire(onStepComplete);
    }
    if (finished && !_completed && !killed) {
        // Set before the callback, so completing the tween again from inside it does not fire it
        // twice.
        _completed = true;
        Fire(onComplete);
    }
}

void TweenCore::Rewind() {
    // Only a started tween has a start value to restore. _started stays set, so a replay reuses
    // that value and the converted duration.
    if (_started) Apply(0.0f, 0.0f);
    _elapsed = 0.0;
    _completed = false;
    _loopsDone = 0;
}

void TweenCore::GotoEnd() {
    if (killed || _completed) return;
    if (loops >= 0) {
        // The tiny excess keeps rounding from leaving the time just short of the last loop's end.
        Goto(TotalDuration() + 1e-9);
        return;
    }
    // An endless tween has no final loop, so it goes to the end of a forward one. It may still be
    // in its delay, and Apply needs the start values that OnStart reads.
    if (!_started) {
        _started = true;
        OnStart();
    }
    Apply(EaseValue(ease, 1.0f), 1.0f);
    _completed = true;
    Fire(onComplete);
}

}  // namespace detail

int Tween::KillTweensOf(Object* target, bool complete) {
    TweenManager* m = detail::CurrentTweens();
    return m && target ? m->Kill(target, complete) : 0;
}
int Tween::KillAll(bool complete) {
    TweenManager* m = detail::CurrentTweens();
    return m ? m->KillAll(complete) : 0;
}
int Tween::ActiveCount() {
    TweenManager* m = detail::CurrentTweens();
    return m ? m->ActiveCount() : 0;
}

#define HM_TWEEN_SET(stmt)         \
    if (_core && !_core->killed) { \
        stmt;                      \
    }                              \
    return *this

Tween& Tween::Delay(float seconds) {
    HM_TWEEN_SET(_core->delay = std::max(0.0f, seconds));
}
Tween& Tween::SetEase(Ease ease) {
    HM_TWEEN_SET(_core->ease = ease);
}
Tween& Tween::Loops(int loops, LoopType type) {
    // Any negative count means endless and is stored as -1; 0 plays once, like 1.
    HM_TWEEN_SET(_core->loops = loops < 0 ? -1 : loops; _core->loopType = type);
}
Tween& Tween::IgnoreTimeScale(bool ignore) {
    HM_TWEEN_SET(_core->ignoreTimeScale = ignore);
}
Tween& Tween::SpeedBased(bool speedBased) {
    HM_TWEEN_SET(_core->speedBased = speedBased);
}
Tween& Tween::OrientToPath(float angleOffset) {
    HM_TWEEN_SET(_core->orient = true; _core->orientOffset = angleOffset);
}
Tween& Tween::SetTarget(Object* target) {
    // Adds to the targets already there and does not replace them.
    HM_TWEEN_SET(if (target) _core->targets.push_back(target->Token()));
}
Tween& Tween::OnComplete(std::function<void()> cb) {
    HM_TWEEN_SET(_core->onComplete = std::move(cb));
}
Tween& Tween::OnUpdate(std::function<void()> cb) {
    HM_TWEEN_SET(_core->onUpdate = std::move(cb));
}
Tween& Tween::OnStepComplete(std::function<void()> cb) {
    HM_TWEEN_SET(_core->onStepComplete = std::move(cb));
}

#undef HM_TWEEN_SET

void Tween::Kill(bool complete) {
    if (!_core || _core->killed) return;
    // A completion callback may reset or reassign this handle, so a local reference keeps the core
    // alive. killed is set last because GotoEnd does nothing on a killed core.
    auto keep = _core;
    if (complete && keep->TargetsAlive()) keep->GotoEnd();
    keep->killed = true;
}
void Tween::Pause() {
    if (_core) _core->playing = false;
}
void Tween::Play() {
    if (_core) _core->playing = true;
}
bool Tween::IsActive() const {
    // A paused tween still counts as active.
    return _core && !_core->killed && !_core->completed() && _core->TargetsAlive();
}
bool Tween::IsPlaying() const {
    return IsActive() && _core->playing;
}
float Tween::Elapsed() const {
    return _core ? static_cast<float>(_core->elapsed()) : 0.0f;
}
float Tween::Duration() const {
    return _core ? _core->duration : 0.0f;
}

}  // namespace engine
