#pragma once
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "framework/ui/UIItem.h"

namespace framework {

class UIStack;

// Screens shown together by one Overlay or Cover (a backdrop and its dialog), in template order.
class UIGroup {
public:
    std::vector<UIItem> Items;
    // The "Group" object the instances sit under, or empty when the stack makes none.
    engine::Ref<engine::Node> container;
    engine::Ref<UIStack> Stack;
};

}  // namespace framework
