#include "framework/localization/TextFontFix.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "framework/localization/TextFontReassign.h"

namespace framework {
namespace {

std::vector<engine::Ref<TextFontFix>>& Listeners() {
    static std::vector<engine::Ref<TextFontFix>> listeners;
    return listeners;
}

// Walks the subtree depth first, parent before children. Refresh collects everything before it
// updates anything, so the walk is finished when fonts are set.
void Collect(engine::Node* node, std::vector<TextFontReassign*>& out) {
    if (!node) return;
    if (auto* r = node->GetComponent<TextFontReassign>()) out.push_back(r);
    for (size_t i = 0; i < node->childCount(); ++i) Collect(node->GetChild(i), out);
}

}  // namespace

void TextFontFix::Awake() {
    Listeners().push_back(engine::Ref<TextFontFix>(this));
}

void TextFontFix::OnDestroy() {
    // Also drops entries whose object is already gone.
    std::erase_if(Listeners(), [this](const engine::Ref<TextFontFix>& r) { return !r || r.Get() == this; });
}

void TextFontFix::FontTextureRebuilt(std::string_view font) {
    // Iterates over a copy, so the shared list may change during a refresh; the null test skips
    // components that are gone by then.
    auto listeners = Listeners();
    for (auto& l : listeners) {
        if (l) l->Refresh(font);
    }
}

void TextFontFix::Refresh(std::string_view font) {
    std::vector<TextFontReassign*> found;
    Collect(node(), found);
    for (TextFontReassign* r : found) r->UpdateFont(font);
}

}  // namespace framework
