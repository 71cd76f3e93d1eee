#pragma once
#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

class FontLibrary;

// A UTF-8 label set inside the node's rectangle. The font is a resource path ("Fonts/Main", a
// ".font" file naming a family), a family name, or empty for the language default. Measuring
// (PreferredSize, Layout) needs no window.
class Text : public Graphic, public ILayoutElement {
public:
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    float outlineWidth = 0.0f;
    Color outlineColor = Color::black();

    // Sets the font by resource path or family name.
    void SetFont(std::string_view path);
    const std::string& font() const { return _fontPath; }
    // The style the text is set with (resolved font).
    TextStyle Style() const;
    // The layout inside the current rectangle.
    TextLayoutResult Layout() const;
    // Unwrapped width; height of the text wrapped at the current width (Wrap) or unwrapped.
    Vector2 PreferredSize() const override;
    void Emit(DrawList& list, const UIDrawContext& ctx) const override;

    // The font library texts measure with (not owned). When none is set one is made on first use.
    // Both belong to the current engine (EngineServices).
    static void SetFontLibrary(FontLibrary* fonts);
    static FontLibrary& Fonts();
    // Forgets the library set and drops the one made here.
    static void Reset();

private:
    std::string _fontPath;
    std::string _fontResolved;
};

}  // namespace engine
