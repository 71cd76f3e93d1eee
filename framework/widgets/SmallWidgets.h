#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/template/FieldBinder.h"
#include "engine/time/Routine.h"
#include "framework/ui/UIMod.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace framework {

// On the hangar's camera: on a screen at least twice as tall as wide (whole multiples), the
// orthographic size becomes 7 and the background bg grows by 0.1 on x and y.
class MainCamera : public engine::Component {
public:
    engine::Ref<engine::Node> bg;
    void DeclareFields(engine::FieldBinder& b);
    // The integer quotient height / width (0 for no width).
    static int TallMultiple(engine::Vector2 screen);

protected:
    void Awake() override;
};

// Keeps an icon beside a text centred as the text grows: every physics step, when the text's
// length in characters changed, the text goes to (a / 3, 0) and the icon to (-a / 1.5, 0), with
// a = length x font size x 0.5 + 10.
class TextWithIcon : public engine::Component {
public:
    engine::Ref<engine::Node> icon;
    engine::Ref<engine::Text> text;
    int _lastLength = -1;
    void DeclareFields(engine::FieldBinder& b);

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::FixedUpdate; }
    void FixedUpdate() override;
};

// A battery gauge: while enabled, at once and every 30 s, slider's fill shows the battery level.
class BatteryIcon : public engine::Component {
public:
    static constexpr float PERIOD = 30.0f;
    engine::Ref<engine::Image> slider;
    void DeclareFields(engine::FieldBinder& b);

protected:
    void OnEnable() override;

private:
    engine::Routine Watch();
};

// A loading line: SetText(none) hides the item, a text shows it with that label.
class LoadingItem : public engine::Component {
public:
    engine::Ref<engine::Text> Text;
    void DeclareFields(engine::FieldBinder& b);
    void SetText(const std::optional<std::string>& text);
};

// The main board's backdrop: covered, its flower and word images dim to 58 % and the hide
// objects go; resumed, all comes back.
class MainBGManager : public engine::Singleton<MainBGManager> {
public:
    engine::Ref<engine::Image> flower;
    engine::Ref<engine::Image> word;
    std::vector<engine::Ref<engine::Node>> hide;
    void DeclareFields(engine::FieldBinder& b);
    void onMainBoardCover();
    void onMainBoardResume();
};

// A second module stack beside the menu's, for tips; nothing is shown on it by the game.
class ModTip final : public UIMod<ModTip> {};

}  // namespace framework
