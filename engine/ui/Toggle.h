#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIAction.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on (tab bars). With allowSwitchOff false, clicking the toggle
// that is on leaves it on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // Turns every other registered toggle off (each notifying its listeners).
    void NotifyToggleOn(Toggle* toggle);
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    // True when some registered toggle is on.
    bool AnyTogglesOn() const;
    // The registered toggles that are on.
    std::vector<Toggle*> ActiveToggles() const;

private:
    std::vector<Ref<Toggle>> _toggles;
};

// An on/off control. A click flips it (within a group: switches to it). The optional graphic
// (a checkmark) is shown only while on. onValueChanged runs on every change of isOn.
class Toggle : public Selectable {
public:
    UIAction<bool> onValueChanged;
    // Shown while on; may be empty.
    Ref<Graphic> graphic;

    bool isOn() const { return _isOn; }
    // Changes the state and notifies listeners when it changed (the group turns the others off).
    void SetIsOn(bool on);
    // Changes the state without notifying anyone.
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnUIPointerClick(const UIPointerEvent&) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowGraphic();
    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

}  // namespace engine
