#include "game/rewards/SpeedX2Help.h"

#include "game/rewards/SpeedButton.h"

namespace game {

void SpeedX2Help::OnTarget() {
    // The button closes the hint itself before it acts.
    if (SpeedButton::Ins) SpeedButton::Ins->OnClick();
    if (IsShow) Close();
}

}  // namespace game
