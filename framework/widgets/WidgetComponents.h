#pragma once

namespace framework {

// Registers the screen-fitting and small-widget behaviours for templates: "ScreenFit",
// "FullScreen", "ShowByFunc", "TweenOnUIShow", "TweenScale", "TweenAlpha", "TabBtn",
// "UIRandomMove", "BGMoveMent", "Rotate", "Move", "SpriteFrameAnim", "FitCamera",
// "CoverGameArea", "MainCamera", "TextWithIcon", "BatteryIcon", "LoadingItem", "MainBGManager",
// "ModTip". Call once at start-up and after Templates::Reset.
class WidgetComponents {
public:
    static void Register();
};

}  // namespace framework
