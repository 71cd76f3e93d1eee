#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace framework {

// Gives a Text the font of fontPath for the current language when created: from the class-wide
// hook onFontReq when set, else the font resource through LResources (the path itself when no
// resource answers it, such as a family name).
class TextFontReassign : public engine::Component {
public:
    std::string fontPath;
    // The Text on the same node when not set.
    engine::Ref<engine::Text> text;

    // Font for a path; replaces the localized loader while set.
    static inline std::function<std::string(std::string_view fontPath)> onFontReq;

    // When the text uses font, drops its cached layout so it is set again.
    void UpdateFont(std::string_view font);
    // The font value a path gives now (hook, else localized resource).
    static std::string ResolveFont(std::string_view fontPath);
    // Number of rebuilds requested, for tests and diagnostics.
    int rebuilds = 0;

protected:
    void Awake() override;
};

}  // namespace framework
