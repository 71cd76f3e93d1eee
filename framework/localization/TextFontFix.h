#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace framework {

// On a screen root: from Awake until destroyed (hidden or not), a font-texture rebuild
// (FontTextureRebuilt) makes every TextFontReassign below it refresh texts that use the font.
class TextFontFix : public engine::Component {
public:
    // The platform's notification that a dynamic font's glyph texture was rebuilt.
    static void FontTextureRebuilt(std::string_view font);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh(std::string_view font);
};

}  // namespace framework
