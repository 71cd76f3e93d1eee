#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace framework {

// On a screen root: while it exists, a font-texture rebuild (FontTextureRebuilt) makes every
// TextFontReassign below it refresh texts that use the rebuilt font.
class TextFontFix : public engine::Component {
public:
    // The platform's notification that a dynamic font's glyph texture was rebuilt.
    static void FontTextureRebuilt(std::string_view font);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh(std::string_view font);
};

}  // namespace framework
