#include "game/rewards/TimeLabel.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/Text.h"

namespace game {

std::string TimeLabel::Now() {
    engine::DateTime t = engine::SystemClock::LocalTime();
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
    return buf;
}

void TimeLabel::OnEnable() {
    timeLabel = GetComponent<engine::Text>();
    if (!timeLabel) {
        engine::Log::Error("TimeLabel组件必须挂在在Text上");
        SetEnabled(false);
        return;
    }
    _tick = StartRoutine(Tick());
}

void TimeLabel::OnDisable() {
    StopRoutine(_tick);
}

engine::Routine TimeLabel::Tick() {
    while (true) {
        if (timeLabel) timeLabel->text = Now();
        co_await engine::WaitForSeconds(1.0f);
    }
}

}  // namespace game
