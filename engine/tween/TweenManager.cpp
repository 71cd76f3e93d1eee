#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenCore.h"

namespace engine {

namespace detail {
TweenManager* CurrentTweens() {
    Engine* e = Engine::Current();
    return e ? &e->tweens() : nullptr;
}
}  // namespace detail

TweenManager::~TweenManager() = default;

void TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    core->createdFrame = _clock.frameCount();
    _tweens.push_back(std::move(core));
}

void TweenManager::Update() {
    _updating = true;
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
    std::erase_if(_tweens, [](auto& t) { return t->killed || t->inSequence; });
    _updating = false;
}

int TweenManager::Kill(const Object* target, bool complete) {
    int count = 0;
    size_t n = _tweens.size();
    for (size_t i = 0; i < n; ++i) {
        detail::TweenCore* tw = _tweens[i].get();  // kept alive by the list (see Update)
        if (tw->killed || tw->inSequence || !tw->isTargeting(target)) continue;
        if (complete && tw->TargetsAlive()) tw->GotoEnd();
        tw->killed = true;
        ++count;
    }
    return count;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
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
        return !t->killed && !t->inSequence && !t->completed() && t->TargetsAlive();
    }));
}

}  // namespace engine
