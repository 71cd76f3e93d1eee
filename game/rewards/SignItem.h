#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class FieldBinder;
class Image;
class Text;
}  // namespace engine

namespace game {

// One day of the sign-in calendar: its amount, and the normal, today and taken looks.
class SignItem : public engine::Component {
public:
    static constexpr float TICK_TIME = 0.3f;

    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> todayBg;
    engine::Ref<engine::Image> huiBg;
    engine::Ref<engine::Image> todayLight;
    engine::Ref<engine::Image> tick;
    engine::Ref<engine::Text> amount;
    engine::Ref<engine::Text> dayText;

    // Back to the plain look; the day's caption is "SignDay" with the day number.
    void ResetItem(int day);
    // The taken look; the tick grows in from 1.5 times its size.
    void SetTaken();
    // Today's highlight on or off.
    void SetToday(bool on);
    bool IsTaken() const { return _taken; }
    bool IsToday() const { return _today; }

    void DeclareFields(engine::FieldBinder& b);

private:
    bool _taken = false;
    bool _today = false;
    float _tickScale = -1.0f;
};

}  // namespace game
