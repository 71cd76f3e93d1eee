#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/template/FieldBinder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace framework {

// The toast: one instance of "UI/CommonTip" under the scene's "Canvas" object, outside the stack.
// Each Show restarts it from transparent: fade in over 0.2 s, hold 1.2 s, fade out over 0.6 s
// (game time), then it deactivates.
class CommonTip : public engine::Component {
public:
    static constexpr const char* RESOURCE = "UI/CommonTip";
    static constexpr float FADE_IN = 0.2f;
    static constexpr float HOLD = 1.2f;
    static constexpr float FADE_OUT = 0.6f;

    engine::Ref<engine::Text> text;
    engine::Ref<engine::CanvasGroup> group;

    // Shows text, building the instance first when none exists. Without a "Canvas" object the toast
    // goes to the scene root (a warning says so); a missing template is an error line.
    static void Show(std::string_view text);
    // The live instance, or null.
    static CommonTip* Instance();
    // Forgets the instance (tests; the instance itself dies with its scene).
    static void Reset();

    // Shows text on this instance.
    void Play(std::string_view message);
    void DeclareFields(engine::FieldBinder& b);

private:
    engine::Sequence _fade;
};

}  // namespace framework
