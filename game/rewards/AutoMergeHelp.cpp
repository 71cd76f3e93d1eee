#include "game/rewards/AutoMergeHelp.h"

#include "game/rewards/AutoMerge.h"
#include "game/rewards/DialogStack.h"

namespace game {

void AutoMergeHelp::Show() {
    if (IsShow && DialogStack::IsOpen(_group)) return;
    Open("AutoMergeHelp", RESOURCE, _group);
}

void AutoMergeHelp::Close() {
    DialogStack::Close(_group);
    _group.reset();
    IsShow = false;
}

void AutoMergeHelp::OnTarget() {
    // The button closes the hint itself before it acts.
    if (AutoMerge::Ins) AutoMerge::Ins->OpenBuyDialog();
    if (IsShow) Close();
}

void AutoMergeHelp::ResetStatics() {
    IsShow = false;
    _group.reset();
}

}  // namespace game
