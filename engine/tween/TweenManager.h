#pragma once
#include <memory>
#include <vector>

namespace engine {

class Clock;
class Object;
namespace detail {
class TweenCore;
}

// Engine-internal: owns and steps every top-level tween (sequences step their members).
class TweenManager {
public:
    explicit TweenManager(Clock& clock) : _clock(clock) {}
    ~TweenManager();

    // Steps every tween by this frame's scaled or real delta; tweens added meanwhile wait a frame.
    void Update();
    void Add(std::shared_ptr<detail::TweenCore> core);
    int Kill(const Object* target, bool complete);
    int KillAll(bool complete);
    int ActiveCount() const;

private:
    Clock& _clock;
    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
    bool _updating = false;
};

}  // namespace engine
