#pragma once
#include "framework/ui/UIBehaviour.h"

namespace framework {

// Replays the screen's show animation: on every show, each UI tween on its object is reset to
// its beginning and played forward, in component order.
class TweenOnUIShow : public UIBehaviour {
public:
    void OnUIShow(const UIArgs& args) override;
};

}  // namespace framework
