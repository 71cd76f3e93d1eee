#include "engine/animator/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/UIAssets.h"

namespace engine {

// The first state wins when names repeat. The pointer refers into states, so it lasts only until
// that vector changes.
const AnimatorState* Animator::FindState(std::string_view state) const {
    for (const auto& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

float Animator::ClipLength(std::string_view state) const {
    const AnimatorState* s = FindState(state);
    return s ? s->clip.Length() : 0.0f;
}

// 0.5 s into a 2 s clip gives 0.25; a zero-length clip or unknown state reads as 1, already at its
// end.
float Animator::NormalizedTime() const {
    float len = ClipLength(_current);
    return len > 0 ? _time / len : 1.0f;
}

void Animator::Awake() {
    if (!_current.empty()) return;
    if (const AnimatorState* s =
            defaultState.empty() ? (states.empty() ? nullptr : &states.front()) : FindState(defaultState))
        Enter(*s, 0.0f);
}

void Animator::Update() {
    Tick((useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    const AnimatorState* s = FindState(state);
    if (!s) {
        Log::Warning("Animator on \"" + node()->name() + "\": no state \"" + std::string(state) + "\"");
        return;
    }
    Enter(*s, std::clamp(normalizedTime, 0.0f, 1.0f) * s->clip.Length());
}

// A trigger is stored once however often it is set, so two calls before it is consumed cause one
// transition.
void Animator::SetTrigger(std::string_view trigger) {
    if (!IsTriggerSet(trigger)) _triggers.emplace_back(trigger);
    ConsumeTriggers();
}

void Animator::ResetTrigger(std::string_view trigger) {
    std::erase_if(_triggers, [&](const std::string& t) { return t == trigger; });
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return std::find(_triggers.begin(), _triggers.end(), trigger) != _triggers.end();
}

void Animator::OnceFinished(std::string state, std::function<void()> f) {
    _once.emplace_back(std::move(state), std::move(f));
}

// Matching callbacks are taken out of _once before the first one runs, so a callback can register
// for the same state again without disturbing the loop or being run in this pass.
void Animator::FireFinished(const std::string& state) {
    std::vector<std::function<void()>> run;
    for (auto it = _once.begin(); it != _once.end();) {
        if (it->first == state) {
            run.push_back(std::move(it->second));
            it = _once.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& f : run) f();
}

// Transitions are tried in list order and the first usable one wins. One whose target state is
// unknown is passed over and its trigger stays pending.
bool Animator::ConsumeTriggers() {
    for (const auto& tr : transitions) {
        if (!tr.from.empty() && tr.from != _current) continue;
        if (!IsTriggerSet(tr.trigger)) continue;
        const AnimatorState* to = FindState(tr.to);
        if (!to) continue;
        // Cleared before Enter, which calls back here and would otherwise act on the same trigger
        // again.
        ResetTrigger(tr.trigger);
        Enter(*to, 0.0f);
        return true;
    }
    return false;
}

void Animator::Enter(const AnimatorState& st, float time) {
    // Copied because the callbacks below can change the animator while the name is still needed.
    std::string name = st.name;
    if (!_current.empty()) {
        std::string old = _current;
        // A state left before its clip completed still counts as finished for waiters.
        if (!_completed) FireFinished(old);
        onStateExit.Invoke(old);
    }
    _current = name;
    _time = time;
    _completed = false;
    Sample();
    onStateEnter.Invoke(name);
    // If a listener has already moved to another state, that nested Enter has done its own trigger
    // check.
    if (_current == name) ConsumeTriggers();
}

void Animator::Tick(float dt) {
    const AnimatorState* st = FindState(_current);
    if (!st || _completed) return;
    float len = st->clip.Length();
    // An empty state with nowhere to go is a resting state ("Idle"): it never completes.
    if (len <= 0.0f && st->next.empty()) return;
    _time += dt * st->speed;
    if (st->loop) {
        // Keeps the overshoot: 2.3 s in a 2 s clip continues at about 0.3 s. A looping state
        // returns here, so it never completes or follows next.
        if (len > 0) _time = std::fmod(_time, len);
        Sample();
        return;
    }
    if (_time < len) {
        Sample();
        return;
    }
    // Pinned to the end so that the last frame shows exactly, however long the step was.
    _time = len;
    Sample();
    _completed = true;
    std::string name = _current;
    onStateComplete.Invoke(name);
    FireFinished(name);
    // A listener may have replayed this same state; Enter then cleared _completed, and next must
    // not cut the new run short.
    if (_current == name && _completed) {
        if (const AnimatorState* nx = st->next.empty() ? nullptr : FindState(st->next)) Enter(*nx, 0.0f);
    }
}

// Whatever the load returns is cached, null included, so each path is loaded once per animator.
SpritePtr Animator::SpriteFor(const std::string& path) {
    auto it = _sprites.find(path);
    if (it != _sprites.end()) return it->second;
    SpritePtr s = UIAssets::LoadSprite(path);
    _sprites.emplace(path, s);
    return s;
}

void Animator::Sample() {
    const AnimatorState* st = FindState(_current);
    if (!st) return;
    for (const AnimTrack& tr : st->clip.tracks) {
        if (tr.keys.empty()) continue;
        Node* target = tr.path.empty() ? node() : node()->Find(tr.path);
        if (!target) continue;
        float v[4];
        tr.Sample(_time, v);
        switch (tr.property) {
            case AnimProperty::Position: {
                // A UI node's position is its anchored position, so a clip keeps the node's anchors
                // (a flyer anchored to the top stays in the top band on any screen height).
                if (auto* rt = target->GetComponent<RectTransform>()) {
                    rt->SetAnchoredPosition({v[0], v[1]});
                    break;
                }
                Vector3 p = target->localPosition();
                target->SetLocalPosition({v[0], v[1], p.z});
                break;
            }
            case AnimProperty::Scale: {
                Vector3 s = target->localScale();
                target->SetLocalScale({v[0], v[1], s.z});
                break;
            }
            case AnimProperty::Rotation:
                target->SetLocalRotation(v[0]);
                break;
            case AnimProperty::Alpha: {
                if (auto* g = target->GetComponent<CanvasGroup>()) {
                    g->alpha = v[0];
                } else if (auto* c = target->GetComponent<IColorTarget>()) {
                    Color col = c->GetColor();
                    col.a = v[0];
                    c->SetColor(col);
                }
                break;
            }
            case AnimProperty::Color:
                if (auto* c = target->GetComponent<IColorTarget>()) c->SetColor({v[0], v[1], v[2], v[3]});
                break;
            case AnimProperty::Sprite: {
                const std::string& path = tr.SpriteAt(_time);
                SpritePtr s = path.empty() ? nullptr : SpriteFor(path);
                if (auto* sr = target->GetComponent<SpriteRenderer>())
                    sr->sprite = s;
                else if (auto* im = target->GetComponent<Image>())
                    im->sprite = s;
                break;
            }
        }
    }
}

}  // namespace engine
