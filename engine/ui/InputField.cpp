#include "engine/ui/InputField.h"

#include "engine/core/Node.h"
#include "engine/text/TextLayout.h"

namespace engine {

namespace {
Ref<InputField>& FocusRef() {
    static Ref<InputField> f;
    return f;
}

// The text cut to at most limit code points (whole UTF-8 sequences kept).
std::string CutToLimit(std::string_view s, int limit) {
    std::u32string cps = TextLayout::DecodeUtf8(s);
    if (limit > 0 && cps.size() > size_t(limit)) cps.resize(size_t(limit));
    std::string out;
    for (char32_t c : cps) TextLayout::AppendUtf8(out, c);
    return out;
}
}  // namespace

InputField* InputField::Focused() {
    return FocusRef().Get();
}

bool InputField::isFocused() const {
    return FocusRef() == this;
}

void InputField::SetText(std::string_view text) {
    std::string next = CutToLimit(text, characterLimit);
    if (next == _text) {
        Show();
        return;
    }
    _text = std::move(next);
    Show();
    onValueChanged.Invoke(_text);
}

std::string InputField::DisplayText() const {
    if (contentType != ContentType::Password) return _text;
    return std::string(TextLayout::DecodeUtf8(_text).size(), '*');
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    InputField* old = Focused();
    if (old == this) return;
    if (old) old->DeactivateInputField();
    FocusRef() = this;
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    FocusRef().Reset();
    onEndEdit.Invoke(_text);
}

void InputField::OnUIPointerClick(const UIPointerEvent&) {
    ActivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->text = DisplayText();
    if (Text* p = placeholder.Get()) p->SetEnabled(_text.empty());
}

void InputField::Type(std::string_view utf8) {
    if (InputField* f = Focused()) {
        // Control characters are keys, not text.
        std::string clean;
        for (char32_t c : TextLayout::DecodeUtf8(utf8))
            if (c >= 0x20 && c != 0x7F) TextLayout::AppendUtf8(clean, c);
        f->SetText(f->_text + clean);
    }
}

void InputField::Backspace() {
    if (InputField* f = Focused()) {
        std::u32string cps = TextLayout::DecodeUtf8(f->_text);
        if (cps.empty()) return;
        cps.pop_back();
        std::string out;
        for (char32_t c : cps) TextLayout::AppendUtf8(out, c);
        f->SetText(out);
    }
}

void InputField::Submit() {
    if (InputField* f = Focused()) f->DeactivateInputField();
}

}  // namespace engine
