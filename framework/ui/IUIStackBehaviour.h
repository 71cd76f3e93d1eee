#pragma once
#include "framework/ui/UIArgs.h"

namespace framework {

// Stack callbacks of a component on a screen instance's root.
class IUIStackBehaviour {
public:
    virtual ~IUIStackBehaviour() = default;
    // The screen's group was put on the stack with these arguments.
    virtual void OnUIShow(const UIArgs& args) = 0;
    // The screen's group was taken off the stack (before its instances are despawned).
    virtual void OnUIClose() = 0;
    // Something was put over the screen: a whole new page (cover) or a group on its page.
    virtual void OnUIPause(bool cover) = 0;
    // What lay over the screen went away: a whole page (fromCover) or a group on its page.
    virtual void OnUIResume(bool fromCover) = 0;
    // Right after OnUIShow: hands args to the screen's OnUIShowArgs when it declares one. A screen
    // with typed inputs overrides it as `return InvokeShowArgs(this, &MyScreen::OnUIShowArgs, args);`.
    // Returns true when an OnUIShowArgs ran; the default declares none.
    virtual bool DeliverShowArgs(const UIArgs&) { return false; }
};

}  // namespace framework
