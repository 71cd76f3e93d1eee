#include "game/rewards/GameTimer.h"

#include "engine/Engine.h"

namespace game {

void GameTimer::Update() {
    const engine::Clock& clock = engine::Engine::Get().clock();
    Step(clock.deltaTime(), clock.unscaledDeltaTime());
}

void GameTimer::Step(float gameDelta, float realDelta) {
    _timer += _timeScale ? gameDelta : realDelta;
    if (_timer < time) return;
    _timer = 0.0f;
    if (_action) _action();
}

}  // namespace game
