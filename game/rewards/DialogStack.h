#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/UIArgs.h"

namespace engine {
class Node;
}

namespace framework {
class UIGroup;
}

namespace game {

// Opening and closing the boosters' and rewards' dialogs on the main menu stack.
class DialogStack {
public:
    // Overlays the templates (backdrop first) on the main menu stack; null with an error line
    // naming who asked when there is no stack.
    static std::shared_ptr<framework::UIGroup> Open(const char* who, const std::vector<std::string>& paths,
                                                    const framework::UIArgs& args = {});
    // Closes the group and what lies above it; nothing when it is gone or no longer on a stack.
    static void Close(const std::weak_ptr<framework::UIGroup>& group);
    // Closes the group on the main menu stack that holds the screen instance root (and what lies
    // above it); nothing when no group holds it.
    static void CloseHolding(const engine::Node* root);
    // The group is still on its stack.
    static bool IsOpen(const std::weak_ptr<framework::UIGroup>& group);
};

}  // namespace game
