#include "framework/widgets/TweenOnUIShow.h"

#include "engine/core/Node.h"
#include "framework/widgets/UITweener.h"

namespace framework {

void TweenOnUIShow::OnUIShow(const UIArgs& args) {
    UIBehaviour::OnUIShow(args);
    for (UITweener* t : node()->GetComponents<UITweener>()) {
        t->ResetToBeginning();
        t->PlayForward();
    }
}

}  // namespace framework
