/*
 * Animates node transforms, colours and plain floats over time, and plays groups of such tweens as
 * sequences. The factories build a core, register it with the current engine's manager and return
 * a handle whose setters write to that shared core. A core's Goto turns an absolute time into a
 * loop index and a progress, applies the eased value and fires callbacks. A tween added to a
 * sequence is marked inSequence; the manager then drops it and the sequence positions it instead.
 * Killing only sets a flag, and the manager's Update erases flagged cores after its pass.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Node.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"

namespace engine {
namespace detail {

namespace {
void Fire(const std::function<void()>& cb) {
    if (!cb) return;
    auto copy = cb;  // the callback may replace itself
    copy();
}

// Zero degrees points along +x, and (0, 1) gives 90.
float DirectionDegrees(Vector2 dir) {
    return std::atan2(dir.y, dir.x) * Mathf::Rad2Deg;
}
}  // namespace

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

namespace {

class NodeTween : public TweenCore {
public:
    // The node is not owned. Its token goes into targets so that TargetsAlive can be asked before
    // the raw pointer is used.
    explicit NodeTween(Node* n) : node(n) { targets.push_back(n->Token()); }
    Node* node;

protected:
    void Orient(Vector2 dir) {
        // A zero vector has no angle, so the node then keeps its rotation.
        if (orient && dir.SqrMagnitude() > 0.0f) node->SetRotation(DirectionDegrees(dir) + orientOffset);
    }
};

class MoveTween : public NodeTween {
public:
    MoveTween(Node* n, Vector3 t, bool w) : NodeTween(n), to(t), world(w) {}
    Vector3 from, to;
    bool world;

protected:
    float OnStart() override {
        from = world ? node->position() : node->localPosition();
        return Vector3::Distance(from, to);
    }
    void Apply(float e, float) override {
        Vector3 v = Vector3::Lerp(from, to, e);
        if (world)
            node->SetPosition(v);
        else
            node->SetLocalPosition(v);
        // The direction is constant, so a Yoyo tween keeps facing the target on its way back.
        Orient((to - from).xy());
    }
};

class ScaleTween : public NodeTween {
public:
    ScaleTween(Node* n, Vector3 t) : NodeTween(n), to(t) {}
    Vector3 from, to;

protected:
    float OnStart() override {
        from = node->localScale();
        return Vector3::Distance(from, to);
    }
    void Apply(float e, float) override { node->SetLocalScale(Vector3::Lerp(from, to, e)); }
};

class RotateTween : public NodeTween {
public:
    RotateTween(Node* n, float t) : NodeTween(n), to(t) {}
    float from = 0.0f, to;

protected:
    float OnStart() override {
        from = node->localRotation();
        // Angles are taken as plain numbers, without a shortest-way choice: going from 350 to 10
        // sweeps 340 degrees backwards.
        return std::fabs(to - from);
    }
    void Apply(float e, float) override { node->SetLocalRotation(Mathf::LerpUnclamped(from, to, e)); }
};

class ShakeTween : public NodeTween {
public:
    ShakeTween(Node* n, float s, int v) : NodeTween(n), strength(s), vibrato(std::max(1, v)) {}
    float start = 0.0f, strength;
    int vibrato;

protected:
    float OnStart() override {
        start = node->localRotation();
        return strength;
    }
    // Swings of decaying amplitude; exactly the start angle at both ends.
    void Apply(float e, float) override {
        // With strength 10, vibrato 2 and e = 0.125 the sine is 1 and the offset 8.75. Past e = 1
        // the amplitude would turn negative, so the offset is held at 0.
        float offset = e >= 1.0f ? 0.0f : strength * (1.0f - e) * std::sin(e * vibrato * 2.0f * Mathf::PI);
        node->SetLocalRotation(start + offset);
    }
};

class PathTween : public NodeTween {
public:
    PathTween(Node* n, const TweenPath& p) : NodeTween(n), path(p) {}
    TweenPath path;

protected:
    float OnStart() override { return path.length(); }
    void Apply(float e, float) override {
        Vector3 p;
        Vector2 dir;
        path.Sample(e, p, dir);
        // The world depth is the parent's plus the local one (what position().z gives), read
        // without refreshing this node's own world matrix, which the move makes stale anyway.
        Node* parent = node->parent();
        float z = parent ? parent->position().z + node->localPosition().z : node->localPosition().z;
        node->SetPosition({p.x, p.y, z});
        Orient(dir);
    }
};

class ColorTween : public TweenCore {
public:
    ColorTween(IColorTarget* t, Color c, bool alpha) : target(t), to(c), alphaOnly(alpha) {
        // A target that is not an Object adds no token, so its lifetime is not tracked and the
        // caller must keep it alive while the tween runs.
        if (auto* o = dynamic_cast<Object*>(t)) targets.push_back(o->Token());
    }
    IColorTarget* target;
    Color from, to;
    bool alphaOnly;

protected:
    float OnStart() override {
        from = target->GetColor();
        return std::fabs(to.a - from.a);
    }
    void Apply(float e, float) override {
        if (alphaOnly) {
            // The current colour is read again at each step, so other code can change red, green
            // and blue during a fade.
            Color c = target->GetColor();
            c.a = Mathf::LerpUnclamped(from.a, to.a, e);
            target->SetColor(c);
        } else {
            target->SetColor(Color::Lerp(from, to, e));
        }
    }
};

// Has no target of its own and so no lifetime check; SetTarget can tie it to an object that
// onValue uses.
class ValueTween : public TweenCore {
public:
    ValueTween(float f, float t, std::function<void(float)> fn) : from(f), to(t), onValue(std::move(fn)) {}
    float from, to;
    std::function<void(float)> onValue;

protected:
    float OnStart() override { return std::fabs(to - from); }
    void Apply(float e, float) override {
        if (onValue) onValue(Mathf::LerpUnclamped(from, to, e));
    }
};

}  // namespace

// A timeline of child tweens and callbacks, each placed at a time from the sequence's start.
// duration is the length of one loop and grows as items are added; the children are moved only by
// Play and RewindItems.
class SequenceCore : public TweenCore {
public:
    struct Item {
        double at;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> cb;
        bool fired = false;
    };
    std::vector<Item> items;
    double lastStart = 0.0;

    SequenceCore() { ease = Ease::Linear; }

    void Add(double at, std::shared_ptr<TweenCore> tw, std::function<void()> cb) {
        double end = at;
        if (tw) {
            tw->inSequence = true;
            // An endless child would leave the sequence without an end, so it plays once.
            if (tw->loops < 0) tw->loops = 1;
            // The length is taken now, so a child's delay and loops must be set before it is
            // added. A 2 s child at 3 makes the sequence at least 5 s long.
            end = at + tw->TotalDuration();
            // With the children's tokens copied here, the sequence itself is found and killed
            // through any of their targets.
            for (auto& t : tw->targets) targets.push_back(t);
        }
        items.push_back({at, std::move(tw), std::move(cb)});
        duration = static_cast<float>(std::max<double>(duration, end));
    }
    double Length() const { return duration; }

    void Goto(double t) override {
        if (killed) return;
        _elapsed = t;
        if (t < delay) return;
        _started = true;
        double active = t - delay;
        int total = loops < 0 ? INT_MAX : std::max(1, loops);
        double len = duration;
        bool finished;
        int idx;
        if (len <= 0.0) {
            finished = loops >= 0;
            idx = 0;
        } else {
            double cycles = std::floor(active / len);
            idx = cycles >= INT_MAX - 1 ? INT_MAX - 1 : static_cast<int>(cycles);
            finished = loops >= 0 && idx >= total;
        }
        int crossed = finished ? total : idx;
        // Each loop passed is played to its end before the next begins, so no callback is skipped.
        // With length 2, three loops and active 5, two loops are played out and rewound, then
        // Play(1) runs below.
        while (_loopsDone < crossed) {
            Play(len);
            if (killed) return;
            ++_loopsDone;
            Fire(onStepComplete);
            if (killed) return;
            // Not rewound after the last loop, which leaves the targets at their end values.
            if (_loopsDone < total) RewindItems();
        }
        if (!finished) Play(active - static_cast<double>(idx) * len);
        if (killed) return;
        Fire(onUpdate);
        if (finished && !_completed && !killed) {
            _completed = true;
            Fire(onComplete);
        }
    }
    void Rewind() override {
        RewindItems();
        _elapsed = 0.0;
        _completed = false;
        _loopsDone = 0;
    }
    void GotoEnd() override {
        if (killed || _completed) return;
        if (loops >= 0) {
            Goto(TotalDuration() + 1e-9);
            return;
        }
        Play(duration);
        _completed = true;
        Fire(onComplete);
    }

protected:
    void Apply(float, float) override {}

private:
    void Play(double pos) {
        // Items run in the order they were added, not by time. An ended child is still set to its
        // end value at each step, so where two children move the same property, the one added
        // later wins. The size is read afresh because a callback may add items.
        for (size_t i = 0; i < items.size() && !killed; ++i) {
            Item& it = items[i];
            if (pos + 1e-9 < it.at) continue;
            if (it.cb) {
                if (!it.fired) {
                    // Marked before the call, since a callback that adds items can move the vector
                    // and leave this reference dangling.
                    it.fired = true;
                    Fire(it.cb);
                }
                continue;
            }
            if (it.tween->killed) continue;
            if (!it.tween->TargetsAlive()) {
                // One lost target ends the whole sequence, whereas a child that was killed on its
                // own is just passed over.
                killed = true;
                return;
            }
            it.tween->Goto(pos - it.at);
        }
    }
    void RewindItems() {
        // Backwards, so when several children change the same property the earliest one restores
        // its start value last.
        for (size_t i = items.size(); i-- > 0;) {
            items[i].fired = false;
            if (items[i].tween && !items[i].tween->killed) items[i].tween->Rewind();
        }
    }
};

}  // namespace detail

namespace {

TweenManager* Manager() {
    Engine* e = Engine::Current();
    return e ? &e->tweens() : nullptr;
}

}  // namespace
}  // namespace engine

namespace engine {

// Factory helper: Tween's constructor from a core is protected.
struct TweenFactory {
    static Tween From(std::shared_ptr<detail::TweenCore> c) { return Tween(std::move(c)); }
    static Sequence SeqFrom(std::shared_ptr<detail::TweenCore> c) { return Sequence(std::move(c)); }
};

namespace {
template <class T, class... A>
Tween Create(float duration, A&&... a) {
    // The handle and the manager share the core, so a tween plays on after its handle is dropped.
    // Without an engine nothing registers it and it does not advance by itself.
    auto core = std::make_shared<T>(std::forward<A>(a)...);
    core->duration = duration;
    if (TweenManager* m = Manager()) m->Add(core);
    return TweenFactory::From(std::move(core));
}
bool CheckNode(Node* node, const char* what) {
    if (node) return true;
    Log::Error(std::string("Tween::") + what + ": no target node");
    return false;
}
}  // namespace

Tween Tween::Move(Node* node, Vector3 to, float duration) {
    if (!CheckNode(node, "Move")) return {};
    return Create<detail::MoveTween>(duration, node, to, true);
}
Tween Tween::LocalMove(Node* node, Vector3 to, float duration) {
    if (!CheckNode(node, "LocalMove")) return {};
    return Create<detail::MoveTween>(duration, node, to, false);
}
Tween Tween::Scale(Node* node, float to, float duration) {
    return Scale(node, Vector3{to, to, to}, duration);
}
Tween Tween::Scale(Node* node, Vector3 to, float duration) {
    if (!CheckNode(node, "Scale")) return {};
    return Create<detail::ScaleTween>(duration, node, to);
}
Tween Tween::Rotate(Node* node, float toDegrees, float duration) {
    if (!CheckNode(node, "Rotate")) return {};
    return Create<detail::RotateTween>(duration, node, toDegrees);
}
Tween Tween::Color(IColorTarget* target, engine::Color to, float duration) {
    // Returns an empty handle, on which the chained setters do nothing.
    if (!target) return {};
    return Create<detail::ColorTween>(duration, target, to, false);
}
Tween Tween::Fade(IColorTarget* target, float toAlpha, float duration) {
    if (!target) return {};
    return Create<detail::ColorTween>(duration, target, engine::Color(1, 1, 1, toAlpha), true);
}
Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    return Create<detail::ValueTween>(duration, from, to, std::move(onValue));
}
Tween Tween::ShakeRotation(Node* node, float duration, float strength, int vibrato) {
    if (!CheckNode(node, "ShakeRotation")) return {};
    Tween t = Create<detail::ShakeTween>(duration, node, strength, vibrato);
    // The decay is already part of the shake, so linear progress keeps the swings evenly spaced.
    t._core->ease = Ease::Linear;
    return t;
}
Tween Tween::Path(Node* node, std::string_view pathName, float duration) {
    const TweenPath* path = TweenPath::Find(pathName);
    if (!path) {
        Log::Error("Tween::Path: unknown path '" + std::string(pathName) + "'");
        return {};
    }
    return Path(node, *path, duration);
}
Tween Tween::Path(Node* node, const TweenPath& path, float duration) {
    if (!CheckNode(node, "Path")) return {};
    return Create<detail::PathTween>(duration, node, path);
}
Sequence Tween::NewSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    // Registered while still empty; the manager skips cores created in the current frame, which
    // leaves the rest of that frame for adding items.
    if (TweenManager* m = Manager()) m->Add(core);
    return TweenFactory::SeqFrom(core);
}

int Tween::KillTweensOf(Object* target, bool complete) {
    TweenManager* m = Manager();
    return m && target ? m->Kill(target, complete) : 0;
}
int Tween::KillAll(bool complete) {
    TweenManager* m = Manager();
    return m ? m->KillAll(complete) : 0;
}
int Tween::ActiveCount() {
    TweenManager* m = Manager();
    return m ? m->ActiveCount() : 0;
}

// Setters ignore an empty or killed tween but still return it, so chains need no checks. The last
// line has no semicolon because each use supplies it.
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

namespace {
detail::SequenceCore* Seq(const std::shared_ptr<detail::TweenCore>& c) {
    // The cast relies on a Sequence holding a SequenceCore, as NewSequence gives it.
    return c && !c->killed ? static_cast<detail::SequenceCore*>(c.get()) : nullptr;
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
    // A sequence inside itself would recurse without end, hence the comparison. After appending A
    // (1 s) and B (2 s), joining C (3 s) starts it with B at 1, and the length becomes 4.
    if (auto* s = Seq(_core); s && tween._core && tween._core != _core) {
        s->lastStart = s->Length();
        s->Add(s->lastStart, tween._core, nullptr);
    }
    return *this;
}
Sequence& Sequence::Join(Tween tween) {
    if (auto* s = Seq(_core); s && tween._core && tween._core != _core)
        s->Add(s->lastStart, tween._core, nullptr);
    return *this;
}
Sequence& Sequence::Insert(float at, Tween tween) {
    if (auto* s = Seq(_core); s && tween._core && tween._core != _core) {
        // Also moves lastStart, so a following Join starts together with the inserted tween.
        s->lastStart = std::max(0.0f, at);
        s->Add(s->lastStart, tween._core, nullptr);
    }
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    // Only lengthens the timeline; lastStart is kept, so a Join after an interval still pairs with
    // the tween before it.
    if (auto* s = Seq(_core)) s->duration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> cb) {
    if (auto* s = Seq(_core)) s->Add(s->Length(), nullptr, std::move(cb));
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> cb) {
    if (auto* s = Seq(_core)) s->Add(std::max(0.0f, at), nullptr, std::move(cb));
    return *this;
}

TweenManager::~TweenManager() = default;

void TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    core->createdFrame = _clock.frameCount();
    _tweens.push_back(std::move(core));
}

void TweenManager::Update() {
    _updating = true;
    // Read once, so a callback that changes the time scale does not affect the rest of this pass.
    float scaled = _clock.deltaTime(), real = _clock.unscaledDeltaTime();
    size_t n = _tweens.size();
    for (size_t i = 0; i < n; ++i) {
        // Nothing leaves the list before the erase below, so the core outlives this step even if
        // callbacks append tweens and move the list.
        detail::TweenCore* tw = _tweens[i].get();
        if (tw->killed || tw->inSequence || !tw->playing) continue;
        if (tw->createdFrame == _clock.frameCount()) continue;  // created during this frame
        if (!tw->TargetsAlive()) {
            tw->killed = true;
            continue;
        }
        tw->Advance(tw->ignoreTimeScale ? real : scaled);
        if (tw->completed()) tw->killed = true;
    }
    // Children of sequences leave the list here too; from then on the sequence's items keep them
    // alive.
    std::erase_if(_tweens, [](auto& t) { return t->killed || t->inSequence; });
    _updating = false;
}

int TweenManager::Kill(const Object* target, bool complete) {
    int count = 0;
    size_t n = _tweens.size();
    for (size_t i = 0; i < n; ++i) {
        detail::TweenCore* tw = _tweens[i].get();  // kept alive by the list (see Update)
        // Children are skipped because their sequence carries the same targets; it is killed as a
        // whole and counts once.
        if (tw->killed || tw->inSequence || !tw->isTargeting(target)) continue;
        if (complete && tw->TargetsAlive()) tw->GotoEnd();
        tw->killed = true;
        ++count;
    }
    return count;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    // Tweens created by completion callbacks lie past n and survive.
    size_t n = _tweens.size();
    for (size_t i = 0; i < n; ++i) {
        detail::TweenCore* tw = _tweens[i].get();  // kept alive by the list (see Update)
        if (tw->killed || tw->inSequence) continue;
        if (complete && tw->TargetsAlive()) tw->GotoEnd();
        tw->killed = true;
        ++count;
    }
    return count;
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(), [](auto& t) {
        // A sequence counts as one, whatever it contains.
        return !t->killed && !t->inSequence && !t->completed() && t->TargetsAlive();
    }));
}

}  // namespace engine
