#include "framework/localization/TextFontReassign.h"

#include "engine/resources/Resource.h"
#include "framework/resources/LResources.h"

namespace framework {

std::string TextFontReassign::ResolveFont(std::string_view fontPath) {
    if (fontPath.empty()) return {};
    auto font = LResources::Load<engine::FontAsset>(fontPath);
    if (!font) return std::string(fontPath);
    return font->isFontFile ? font->file : font->family;
}

void TextFontReassign::Awake() {
    if (!text) text = GetComponent<engine::Text>();
    engine::Text* t = text.Get();
    if (!t) return;
    FontSource* source = GetComponentInParent<FontSource>();
    std::string font = source ? source->FontFor(fontPath) : ResolveFont(fontPath);
    if (font != t->font()) {
        t->SetFont(font);
        ++rebuilds;
    }
}

void TextFontReassign::UpdateFont(std::string_view font) {
    engine::Text* t = text.Get();
    if (!t || t->font() != font) return;
    // Setting the same font again makes the text resolve and lay itself out anew.
    std::string same(font);
    t->SetFont(same);
    ++rebuilds;
}

}  // namespace framework
