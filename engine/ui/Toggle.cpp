/*
 * Implements an on/off control and the group that makes toggles exclusive. A click or SetIsOn
 * changes the state, updates the graphic, has the group turn the others off and then runs the
 * listeners. The group holds weak entries, so its loops test each one before use.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

void ToggleGroup::Register(Toggle* toggle) {
    for (auto& t : _toggles)
        if (t == toggle) return;
    _toggles.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    std::erase_if(_toggles, [toggle](const Ref<Toggle>& t) { return !t || t == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // SetIsOn(false) runs listeners that may register or unregister toggles, so iterate over a
    // copy.
    auto snapshot = _toggles;
    for (auto& t : snapshot)
        if (t && t.Get() != toggle && t->isOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : _toggles)
        if (t && t->isOn()) out.push_back(t.Get());
    return out;
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (auto* old = _group.Get()) old->Unregister(this);
    _group = group;
    if (group) {
        group->Register(this);
        // A toggle that joins while on wins over those already in the group.
        if (_isOn) group->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (_isOn == on) return;
    _isOn = on;
    ShowGraphic();
    // The others go off, with their listeners run, before this toggle's own listeners hear true.
    if (on && _group) _group->NotifyToggleOn(this);
    onValueChanged.Invoke(on);
}

void Toggle::OnUIPointerClick(const UIPointerEvent&) {
    if (!IsInteractable()) return;
    // This holds back clicks alone; SetIsOn(false) from code can still leave the group with none
    // on.
    if (_isOn && _group && !_group->allowSwitchOff) return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (auto* g = _group.Get()) g->Unregister(this);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(_isOn);
}

}  // namespace engine
