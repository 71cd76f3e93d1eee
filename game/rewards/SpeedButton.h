#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/time/Routine.h"

namespace engine {
class Button;
class FieldBinder;
class Node;
class Text;
}  // namespace engine

namespace game {

// The hangar's speed x2 button: the time left while the boost runs, its plain label otherwise;
// a click opens the speed x2 dialog. One per hangar screen.
class SpeedButton : public engine::Singleton<SpeedButton> {
public:
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Node> text;

    // Shows the time left ("HH:mm:ss" from an hour up, else "mm:ss") or the plain label, and keeps
    // the time counting down once a second until the boost ends. Runs when the button starts and
    // after every change of the end time.
    void Check();
    // The click: nothing while a tutorial step shows; closes the speed x2 hint, opens the dialog.
    void OnClick();

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Countdown();
    void ShowLeft(bool running, int64_t left);
    engine::RoutineHandle _countdown;
    int _listener = 0;
};

}  // namespace game
