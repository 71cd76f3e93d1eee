#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"

namespace engine {
class Text;
}

namespace game {

// A clock label: while enabled, the text label on its own object shows the local time as "HH:MM",
// written at once and then every second. On an object without a text label it logs an error and
// disables itself.
class TimeLabel : public engine::Component {
public:
    engine::Ref<engine::Text> timeLabel;

    // The local wall-clock time, hours and minutes padded to two digits ("07:03").
    static std::string Now();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Tick();
    engine::RoutineHandle _tick;
};

}  // namespace game
