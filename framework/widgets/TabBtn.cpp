#include "framework/widgets/TabBtn.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Toggle.h"

namespace framework {

void TabBtn::DeclareFields(engine::FieldBinder& b) {
    b.Bind("activeNode", activeNode);
    b.Bind("disactiveNode", disactiveNode);
    b.Bind("contents", contents);
    b.Value("customArg", customArg);
}

void TabBtn::Awake() {
    _toggle = GetComponent<engine::Toggle>();
    if (_toggle) _toggle->onValueChanged.AddListener([this](bool on) { OnToggleOn(on); });
}

void TabBtn::SetActive(bool active) {
    if (!active || !_toggle) return;
    _toggle->SetIsOnWithoutNotify(true);
    _toggle->onValueChanged.Invoke(true);
}

void TabBtn::OnToggleOn(bool isOn) {
    if (isOn && !isActived) HandleData(true);
}

void TabBtn::HandleData(bool active) {
    if (activeNode) activeNode->SetActive(active);
    if (disactiveNode) disactiveNode->SetActive(!active);
    isActived = active;
    if (active && _toggle && _toggle->node()->parent()) {
        engine::Node* bar = _toggle->node()->parent();
        for (size_t i = 0; i < bar->childCount(); ++i) {
            engine::Node* sibling = bar->GetChild(i);
            if (sibling == node() || !sibling->activeInHierarchy()) continue;
            if (auto* tab = sibling->GetComponent<TabBtn>())
                tab->HandleData(false);
            else
                engine::Log::Error("TabBtn: \"" + sibling->name() + "\" beside a tab is no tab");
        }
    }
    for (auto& c : contents)
        if (c) c->SetActive(active);
    onActiveChange.Invoke(active, customArg);
}

}  // namespace framework
