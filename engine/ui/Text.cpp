#include "engine/ui/Text.h"

#include <memory>

#include "engine/EngineServices.h"
#include "engine/core/Node.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAssets.h"

namespace engine {

namespace {
struct FontState : EngineServices::Service {
    FontLibrary* installed = nullptr;
    std::unique_ptr<FontLibrary> own;
};

FontState& State() {
    return EngineServices::Current().Get<FontState>();
}
}  // namespace

void Text::SetFontLibrary(FontLibrary* fonts) {
    State().installed = fonts;
}

FontLibrary& Text::Fonts() {
    FontState& s = State();
    if (s.installed) return *s.installed;
    if (!s.own) s.own = std::make_unique<FontLibrary>();
    return *s.own;
}

void Text::Reset() {
    FontState& s = State();
    s.installed = nullptr;
    s.own.reset();
}

void Text::SetFont(std::string_view path) {
    _fontPath = std::string(path);
    // Resolved once here, so a font resolver installed later has no effect on this label until
    // SetFont is called again.
    _fontResolved = UIAssets::ResolveFont(path);
}

TextStyle Text::Style() const {
    TextStyle s;
    s.font = _fontResolved;
    s.fontSize = fontSize;
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.bestFit = bestFit;
    s.minSize = minSize;
    s.maxSize = maxSize;
    return s;
}

TextLayoutResult Text::Layout() const {
    FontLibrary& f = Fonts();
    TextStyle s = Style();
    // Other labels may have left their own font selected in the shared library, so select before
    // measuring.
    f.Select(s.font);
    auto* rt = rectTransform();
    return TextLayout::Layout(f, text, s, rt ? rt->size() : Vector2{0, 0});
}

Vector2 Text::PreferredSize() const {
    FontLibrary& f = Fonts();
    TextStyle s = Style();
    f.Select(s.font);
    Vector2 p = TextLayout::PreferredSize(f, text, s);
    auto* rt = rectTransform();
    if (horizontalOverflow == HorizontalWrapMode::Wrap && rt && rt->size().x > 0) {
        // s is a local copy, so the label keeps its own overflow mode. Overflow with a height of
        // 1e6 measures all the wrapped lines instead of those that fit the rectangle.
        s.verticalOverflow = VerticalWrapMode::Overflow;
        TextLayoutResult r = TextLayout::Layout(f, text, s, {rt->size().x, 1e6f});
        p.y = r.extent.y;
    }
    return p;
}

void Text::Emit(DrawList& list, const UIDrawContext& ctx) const {
    auto* rt = rectTransform();
    if (!rt || !ctx.canvas || text.empty()) return;
    TextCommand cmd;
    cmd.text = text;
    cmd.style = Style();
    cmd.place = PlacementOf(*rt, *ctx.canvas);
    cmd.paint.color = color * tint;
    cmd.paint.alpha = ctx.alpha;
    cmd.paint.sortingOrder = ctx.sortingOrder;
    cmd.paint.clip = ctx.clip;
    cmd.outlineWidth = outlineWidth;
    cmd.outlineColor = outlineColor;
    list.Add(std::move(cmd));
}

}  // namespace engine
