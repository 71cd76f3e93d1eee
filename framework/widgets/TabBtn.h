#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/UIAction.h"

namespace engine {
class Toggle;
}

namespace framework {

// One tab of a tab bar: a Toggle on the same object. Turning on shows activeNode and contents,
// hides disactiveNode, turns off every other active sibling tab and raises onActiveChange with
// customArg. Every active sibling of a tab is expected to be a tab.
class TabBtn : public engine::Component {
public:
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::Node> activeNode;
    engine::Ref<engine::Node> disactiveNode;
    std::vector<engine::Ref<engine::Node>> contents;
    engine::UIAction<bool, std::string> onActiveChange;
    std::string customArg;
    bool isActived = false;

    void DeclareFields(engine::FieldBinder& b);
    // true: turns the toggle on and notifies its change listeners (even when it was on); false
    // does nothing.
    void SetActive(bool active);
    // The toggle's change listener: takes the tab on when it turns on and is not on already.
    void OnToggleOn(bool isOn);
    void HandleData(bool active);

protected:
    void Awake() override;
};

}  // namespace framework
