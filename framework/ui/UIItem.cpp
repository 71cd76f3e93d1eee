#include "framework/ui/UIItem.h"

namespace framework {

UIItem::UIItem(engine::TemplatePtr tpl, engine::Node* instance)
    : Template(std::move(tpl)), Instance(instance) {
    if (!instance) return;
    for (size_t i = 0; i < instance->componentCount(); ++i) {
        engine::Component* c = instance->GetComponentAt(i);
        if (auto* cb = dynamic_cast<IUIStackBehaviour*>(c)) UiStackBehaviours.push_back({c, cb});
    }
}

}  // namespace framework
