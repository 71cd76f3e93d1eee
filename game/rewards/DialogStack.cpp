#include "game/rewards/DialogStack.h"

#include "engine/core/Log.h"
#include "framework/ui/UIGroup.h"
#include "framework/ui/UIItem.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UIPage.h"
#include "framework/ui/UIStack.h"

namespace game {

std::shared_ptr<framework::UIGroup> DialogStack::Open(const char* who, const std::vector<std::string>& paths,
                                                      const framework::UIArgs& args) {
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu) {
        engine::Log::Error(std::string("[") + who + "] no menu module to show the dialog on");
        return nullptr;
    }
    return menu->Overlay(paths, args);
}

bool DialogStack::IsOpen(const std::weak_ptr<framework::UIGroup>& group) {
    std::shared_ptr<framework::UIGroup> g = group.lock();
    if (!g || !g->Stack) return false;
    for (const auto& page : g->Stack->Pages())
        for (const auto& other : page->Groups)
            if (other == g) return true;
    return false;
}

void DialogStack::CloseHolding(const engine::Node* root) {
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu || !root) return;
    for (const auto& page : menu->Pages())
        for (const auto& group : page->Groups)
            for (const auto& item : group->Items)
                if (item.Instance.Get() == root) {
                    Close(group);
                    return;
                }
}

void DialogStack::Close(const std::weak_ptr<framework::UIGroup>& group) {
    if (!IsOpen(group)) return;
    std::shared_ptr<framework::UIGroup> g = group.lock();
    framework::UIStack* stack = g->Stack.Get();
    stack->BackTo(g, true);
    stack->Back(true);
}

}  // namespace game
