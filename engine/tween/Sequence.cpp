// Sequences: a timeline of member tweens and callbacks stepped as one tween.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace detail {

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
            if (tw->loops < 0) tw->loops = 1;
            end = at + tw->TotalDuration();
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
        while (_loopsDone < crossed) {
            Play(len);
            if (killed) return;
            ++_loopsDone;
            Fire(onStepComplete);
            if (killed) return;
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
        for (size_t i = 0; i < items.size() && !killed; ++i) {
            Item& it = items[i];
            if (pos + 1e-9 < it.at) continue;
            if (it.cb) {
                if (!it.fired) {
                    it.fired = true;
                    Fire(it.cb);
                }
                continue;
            }
            if (it.tween->killed) continue;
            if (!it.tween->TargetsAlive()) {
                killed = true;
                return;
            }
            it.tween->Goto(pos - it.at);
        }
    }
    void RewindItems() {
        for (size_t i = items.size(); i-- > 0;) {
            items[i].fired = false;
            if (items[i].tween && !items[i].tween->killed) items[i].tween->Rewind();
        }
    }
};

}  // namespace detail

Sequence Tween::NewSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    if (TweenManager* m = detail::CurrentTweens()) m->Add(core);
    return TweenFactory::SeqFrom(core);
}

namespace {
detail::SequenceCore* Seq(const std::shared_ptr<detail::TweenCore>& c) {
    return c && !c->killed ? static_cast<detail::SequenceCore*>(c.get()) : nullptr;
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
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
        s->lastStart = std::max(0.0f, at);
        s->Add(s->lastStart, tween._core, nullptr);
    }
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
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

}  // namespace engine
