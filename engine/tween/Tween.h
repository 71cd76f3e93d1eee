#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"

namespace engine {

class Node;
class Sequence;
class TweenPath;

namespace detail {
class TweenCore;
}

// How a looping tween repeats: from the start each time, or forth and back.
enum class LoopType { Restart, Yoyo };

// A copyable, non-owning handle to a running tween, with builder setters that return *this:
//   Tween::Scale(node, 0.72f, 0.5f).Delay(0.5f).SetEase(Ease::OutBack).OnComplete(f);
// Tweens play from creation (start values are read when the delay has passed), are stepped after the
// routines each frame, and are dropped silently when their target is deleted. Without SetEase the
// curve is OutQuad. Setters on a handle of a finished tween do nothing.
class Tween {
public:
    Tween() = default;

    // World position of node to `to`.
    static Tween Move(Node* node, Vector3 to, float duration);
    // Local position of node to `to`.
    static Tween LocalMove(Node* node, Vector3 to, float duration);
    // Local scale of node to a uniform or per-axis scale.
    static Tween Scale(Node* node, float to, float duration);
    static Tween Scale(Node* node, Vector3 to, float duration);
    // Local z rotation of node to `toDegrees` (no wrapping: 0 to 270 turns three quarters).
    static Tween Rotate(Node* node, float toDegrees, float duration);
    // Colour, or only alpha, of a colour target; the tween dies with the Object the target is.
    static Tween Color(IColorTarget* target, engine::Color to, float duration);
    static Tween Fade(IColorTarget* target, float toAlpha, float duration);
    // A plain value from `from` to `to`, delivered to onValue on every step.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    // Shakes the local z rotation by up to strength degrees, vibrato swings, decaying to the start angle.
    static Tween ShakeRotation(Node* node, float duration, float strength = 90.0f, int vibrato = 10);
    // Moves node's world position along a path (registered name or value) from its first point to
    // its end (closed paths: back to the first point). An unknown name logs an error and gives an
    // empty handle.
    static Tween Path(Node* node, std::string_view pathName, float duration);
    static Tween Path(Node* node, const TweenPath& path, float duration);
    // An empty sequence (see Sequence).
    static Sequence NewSequence();

    // Kills every tween whose target is `target` (optionally completing it first); returns the count.
    static int KillTweensOf(Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    // Running tweens (sequences count once).
    static int ActiveCount();

    // Seconds to wait before starting.
    Tween& Delay(float seconds);
    Tween& SetEase(Ease ease);
    // Plays `loops` times (-1: for ever).
    Tween& Loops(int loops, LoopType type = LoopType::Restart);
    // Runs on unscaled real time.
    Tween& IgnoreTimeScale(bool ignore = true);
    // The duration argument is a speed in units (or degrees) per second.
    Tween& SpeedBased(bool speedBased = true);
    // Move and path tweens: turn the node's z rotation along the direction of travel, plus offset
    // degrees (0: local +x points forward).
    Tween& OrientToPath(float angleOffset = 0.0f);
    // Binds the tween's life to another object as well (it dies when that object is deleted).
    Tween& SetTarget(Object* target);
    // Called once at the end (not when killed without completing).
    Tween& OnComplete(std::function<void()> cb);
    // Called after every step that changed the value.
    Tween& OnUpdate(std::function<void()> cb);
    // Called at the end of every loop.
    Tween& OnStepComplete(std::function<void()> cb);

    // Stops the tween; with complete it first jumps to the end value and calls OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end and finishes (OnComplete runs).
    void Complete() { Kill(true); }
    void Pause();
    void Play();
    // True while the tween exists (not finished, killed or dead with its target).
    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds since creation (delay included) and the length of one loop (0 for an empty handle).
    float Elapsed() const;
    float Duration() const;

protected:
    friend class Sequence;
    friend struct TweenFactory;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> _core;
};

// A timeline of tweens and callbacks. Positions are in seconds from the sequence start; a tween's
// own delay counts inside its slot. Added tweens are driven only by the sequence. Loops restart
// every member from its start value (Yoyo is treated as Restart). Left-over time carries over.
class Sequence : public Tween {
public:
    Sequence() = default;
    // Adds at the current end.
    Sequence& Append(Tween tween);
    // Adds at the start of the last appended or joined tween.
    Sequence& Join(Tween tween);
    // Adds at a position; the sequence grows if needed.
    Sequence& Insert(float at, Tween tween);
    // Adds an empty gap at the end.
    Sequence& AppendInterval(float seconds);
    // Calls cb when playback reaches the end / the position.
    Sequence& AppendCallback(std::function<void()> cb);
    Sequence& InsertCallback(float at, std::function<void()> cb);

private:
    friend class Tween;
    friend struct TweenFactory;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

}  // namespace engine
