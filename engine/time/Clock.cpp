/*
 * Converts real frame time into scaled game time, then hands it out as fixed steps through
 * repeated NextFixedStep calls after BeginFrame.
 */
#include "engine/time/Clock.h"

namespace engine {

void Clock::BeginFrame(float realDt) {
    if (realDt < 0.0f) realDt = 0.0f;
    ++_frameCount;
    _unscaledDeltaTime = realDt;
    _deltaTime = realDt * _timeScale;
    _realTime += realDt;
    _time += _deltaTime;
    _fixedAccumulator += _deltaTime;
    _inFixed = false;
}

bool Clock::NextFixedStep() {
    // A tiny tolerance keeps 0.02 + 0.02 + ... from losing a step to rounding.
    if (_fixedAccumulator + 1e-7 < _fixedDeltaTime) {
        _inFixed = false;
        return false;
    }
    // Keeps the remainder: 0.05 s gives two 0.02 steps and carries 0.01.
    _fixedAccumulator -= _fixedDeltaTime;
    _fixedTime += _fixedDeltaTime;
    _inFixed = true;
    return true;
}

}  // namespace engine
