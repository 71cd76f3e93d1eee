#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIAction.h"

namespace engine {

// A named state: the clip it plays, whether it loops, and the state it moves to when a
// non-looping clip ends ("" stays, holding the last frame). A state with an empty clip and no
// next state rests: it never completes.
struct AnimatorState {
    std::string name;
    AnimationClip clip;
    bool loop = false;
    float speed = 1.0f;
    std::string next;
};

// A trigger that moves from a state (or from any state when `from` is empty) to another.
struct AnimatorTransition {
    std::string from;
    std::string trigger;
    std::string to;
};

// Plays keyframed clips by named states. Triggers set with SetTrigger stay pending until a
// transition from the current state consumes them (at once when one matches). Entering a state
// samples its clip at time 0 at once. Listeners hear a state being entered, a non-looping clip
// reaching its end, and a state being left. Advances on game time in Update (or unscaled time).
class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    // Entered when the animator wakes; "" means the first state.
    std::string defaultState;
    float speed = 1.0f;
    bool useUnscaledTime = false;

    UIAction<const std::string&> onStateEnter;
    UIAction<const std::string&> onStateComplete;
    UIAction<const std::string&> onStateExit;

    // Enters a state now, its clip at normalizedTime (0..1) of its length. Unknown names log a
    // warning and change nothing.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    // The current state's name ("" before the first state is entered).
    const std::string& CurrentStateName() const { return _current; }
    bool IsInState(std::string_view state) const { return _current == state; }
    // Seconds into the current state's clip, and that as a fraction of its length.
    float StateTime() const { return _time; }
    float NormalizedTime() const;
    // The clip length of a state; 0 for unknown states.
    float ClipLength(std::string_view state) const;
    const AnimatorState* FindState(std::string_view state) const;
    // Runs f once, the next time `state` completes (a non-looping clip ends) or is left.
    void OnceFinished(std::string state, std::function<void()> f);

    // Advances the current state by dt seconds (times speed): samples, completes, follows `next`.
    void Tick(float dt);

protected:
    void Awake() override;
    FrameHook frameHooks() const override { return FrameHook::Update; }
    void Update() override;

private:
    void Enter(const AnimatorState& st, float time);
    void Sample();
    bool ConsumeTriggers();
    void FireFinished(const std::string& state);
    SpritePtr SpriteFor(const std::string& path);

    std::string _current;
    float _time = 0.0f;
    bool _completed = false;
    std::vector<std::string> _triggers;
    std::vector<std::pair<std::string, std::function<void()>>> _once;
    std::map<std::string, SpritePtr, std::less<>> _sprites;
};

}  // namespace engine
