#pragma once

namespace framework {

// Registers the UI stack's template behaviours: "CommonTip", "MenuBackBtn", "Dialog",
// "YesNoDialog", "OkDialog", "DialogController", and the widgets of WidgetComponents. Call once at
// start-up and after Templates::Reset.
class UIComponents {
public:
    static void Register();
};

}  // namespace framework
