#include "game/rewards/SpeedX2Help.h"

#include "game/rewards/DialogStack.h"
#include "game/rewards/SpeedButton.h"

namespace game {

void SpeedX2Help::Show() {
    if (IsShow && DialogStack::IsOpen(_group)) return;
    Open("SpeedX2Help", RESOURCE, _group);
}

void SpeedX2Help::Close() {
    DialogStack::Close(_group);
    _group.reset();
    IsShow = false;
}

void SpeedX2Help::OnTarget() {
    // The button closes the hint itself before it acts.
    if (SpeedButton::Ins) SpeedButton::Ins->OnClick();
    if (IsShow) Close();
}

void SpeedX2Help::ResetStatics() {
    IsShow = false;
    _group.reset();
}

}  // namespace game
