#pragma once
#include <memory>
#include <vector>

#include "framework/ui/UIGroup.h"

namespace framework {

// Groups visible together, front to back; the last one is on top and the only unpaused one.
class UIPage {
public:
    std::vector<std::shared_ptr<UIGroup>> Groups;
};

}  // namespace framework
