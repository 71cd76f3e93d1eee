#include "game/rewards/AutoMergeHelp.h"

#include "game/rewards/AutoMerge.h"

namespace game {

void AutoMergeHelp::OnTarget() {
    // The button closes the hint itself before it acts.
    if (AutoMerge::Ins) AutoMerge::Ins->OpenBuyDialog();
    if (IsShow) Close();
}

}  // namespace game
