#pragma once
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/template/Template.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/IUIStackBehaviour.h"

namespace framework {

// One screen instance in a group: its template, the live instance and the components on the
// instance's root that take stack callbacks (collected once, in component order).
class UIItem {
public:
    struct Behaviour {
        engine::Ref<engine::Component> component;
        IUIStackBehaviour* callbacks = nullptr;
    };

    UIItem(engine::TemplatePtr tpl, engine::Node* instance);

    engine::TemplatePtr Template;
    engine::Ref<engine::Node> Instance;
    // Kept for screens that look for it; nothing sets it.
    engine::Ref<engine::Canvas> InstanceCanvas;
    std::vector<Behaviour> UiStackBehaviours;

    // Calls f(IUIStackBehaviour&) on each collected component that still exists; nothing at all
    // when the instance is gone.
    template <class F>
    void ForEachBehaviour(F&& f) const {
        if (!Instance) return;
        for (const auto& b : UiStackBehaviours)
            if (b.component) f(*b.callbacks);
    }
};

}  // namespace framework
