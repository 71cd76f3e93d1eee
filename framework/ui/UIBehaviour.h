#pragma once
#include "engine/core/Component.h"
#include "framework/ui/IUIPoolBehaviour.h"
#include "framework/ui/IUIStackBehaviour.h"

namespace framework {

// Base of every screen and dialog: both callback interfaces, every callback empty by default.
class UIBehaviour : public engine::Component, public IUIPoolBehaviour, public IUIStackBehaviour {
public:
    void OnUISpawned() override {}
    void OnUIDespawn() override {}
    void OnUIShow(const UIArgs&) override {}
    void OnUIClose() override {}
    void OnUIPause(bool) override {}
    void OnUIResume(bool) override {}
};

}  // namespace framework
