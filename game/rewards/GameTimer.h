#pragma once
#include <functional>

namespace game {

// A repeating timer its owner steps once per frame: every `time` seconds (game time when timeScale,
// real time otherwise) it calls the action and starts counting again from 0.
class GameTimer {
public:
    GameTimer(float time, std::function<void()> action, bool timeScale)
        : time(time), _action(std::move(action)), _timeScale(timeScale) {}

    float time;

    // Adds this frame's time from the engine clock; calls the action when the period is reached.
    void Update();
    // Adds the given frame times (game and real seconds); the same rule as Update.
    void Step(float gameDelta, float realDelta);
    float elapsed() const { return _timer; }

private:
    float _timer = 0.0f;
    std::function<void()> _action;
    bool _timeScale;
};

}  // namespace game
