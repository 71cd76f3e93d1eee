#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace framework {

// Answers the font for a path in place of the localized loader, for every TextFontReassign at or
// below its node.
class FontSource : public engine::Component {
public:
    virtual std::string FontFor(std::string_view fontPath) = 0;
};

// Gives a Text the font of fontPath for the current language when created: from the nearest
// FontSource at or above its node, else the font resource through LResources (the path itself
// when no resource answers it, such as a family name).
class TextFontReassign : public engine::Component {
public:
    std::string fontPath;
    // The Text on the same node when not set.
    engine::Ref<engine::Text> text;

    // When the text uses font, drops its cached layout so it is set again.
    void UpdateFont(std::string_view font);
    // The font value the localized resource of a path gives now.
    static std::string ResolveFont(std::string_view fontPath);
    // Number of rebuilds requested, for tests and diagnostics.
    int rebuilds = 0;

protected:
    void Awake() override;
};

}  // namespace framework
