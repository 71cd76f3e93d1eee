#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/text/TextLayout.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Ref<InputField>& FocusRef() {
    static Ref<InputField> f;
    return f;
}

std::string Encode(const std::u32string& cps) {
    std::string out;
    for (char32_t c : cps) TextLayout::AppendUtf8(out, c);
    return out;
}

// Control characters are keys, not text.
std::u32string Printable(std::string_view utf8) {
    std::u32string out;
    for (char32_t c : TextLayout::DecodeUtf8(utf8))
        if (c >= 0x20 && c != 0x7F) out.push_back(c);
    return out;
}

// The x of the point before code point `index` of a one-line layout in its box (from the left
// edge), and the top of its line; an empty layout puts it where the alignment starts text.
struct Spot {
    float x = 0.0f;
    float top = 0.0f;
};
Spot SpotAt(const TextLayoutResult& layout, size_t index, const Text& text, float boxWidth) {
    if (layout.glyphs.empty()) {
        int column = static_cast<int>(text.alignment) % 3;
        return {column == 0 ? 0.0f : column == 1 ? boxWidth * 0.5f : boxWidth, 0.0f};
    }
    size_t counted = 0;
    for (const LaidGlyph& g : layout.glyphs) {
        if (counted >= index) return {g.x, g.y};
        counted += TextLayout::DecodeUtf8(g.cluster).size();
    }
    const LaidGlyph& last = layout.glyphs.back();
    return {last.x + last.advance, last.y};
}
}  // namespace

InputField* InputField::Focused() {
    return FocusRef().Get();
}

bool InputField::isFocused() const {
    return FocusRef() == this;
}

size_t InputField::Length() const {
    return TextLayout::DecodeUtf8(_text).size();
}

void InputField::SetText(std::string_view text) {
    std::u32string cps = TextLayout::DecodeUtf8(text);
    if (characterLimit > 0 && cps.size() > size_t(characterLimit)) cps.resize(size_t(characterLimit));
    std::string next = Encode(cps);
    _caret = _anchor = cps.size();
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
    return std::string(Length(), '*');
}

void InputField::SetSelection(size_t anchor, size_t caret) {
    size_t n = Length();
    _anchor = std::min(anchor, n);
    _caret = std::min(caret, n);
    _blink = 0.0f;
    PlaceMarks();
}

std::string InputField::SelectedText() const {
    if (contentType == ContentType::Password || _caret == _anchor) return {};
    std::u32string cps = TextLayout::DecodeUtf8(_text);
    size_t from = std::min(_caret, _anchor), to = std::max(_caret, _anchor);
    return Encode(cps.substr(from, to - from));
}

bool InputField::caretVisible() const {
    return isFocused() && _blink < CARET_BLINK;
}

void InputField::Replace(size_t from, size_t to, const std::u32string& insert) {
    std::u32string cps = TextLayout::DecodeUtf8(_text);
    from = std::min(from, cps.size());
    to = std::clamp(to, from, cps.size());
    std::u32string add = insert;
    if (characterLimit > 0) {
        size_t room = size_t(characterLimit) - std::min(size_t(characterLimit), cps.size() - (to - from));
        if (add.size() > room) add.resize(room);
    }
    cps.replace(from, to - from, add);
    _caret = _anchor = from + add.size();
    _blink = 0.0f;
    std::string next = Encode(cps);
    bool changed = next != _text;
    _text = std::move(next);
    Show();
    if (changed) onValueChanged.Invoke(_text);
}

void InputField::Insert(std::string_view utf8) {
    std::u32string add = Printable(utf8);
    if (add.empty() && _caret == _anchor) return;
    Replace(std::min(_caret, _anchor), std::max(_caret, _anchor), add);
}

void InputField::Edit(EditKey key, bool shift) {
    const size_t n = Length();
    const size_t from = std::min(_caret, _anchor), to = std::max(_caret, _anchor);
    auto move = [&](size_t caret) {
        // Without shift a selection collapses towards the direction moved.
        _caret = caret;
        if (!shift) _anchor = caret;
        _blink = 0.0f;
        PlaceMarks();
    };
    switch (key) {
        case EditKey::Left:
            move(!shift && from != to ? from : (_caret > 0 ? _caret - 1 : 0));
            break;
        case EditKey::Right:
            move(!shift && from != to ? to : std::min(_caret + 1, n));
            break;
        case EditKey::Home:
            move(0);
            break;
        case EditKey::End:
            move(n);
            break;
        case EditKey::Backspace:
            if (from != to)
                Replace(from, to, {});
            else if (_caret > 0)
                Replace(_caret - 1, _caret, {});
            break;
        case EditKey::Delete:
            if (from != to)
                Replace(from, to, {});
            else if (_caret < n)
                Replace(_caret, _caret + 1, {});
            break;
        case EditKey::SelectAll:
            SetSelection(0, n);
            break;
        case EditKey::Enter:
            DeactivateInputField();
            break;
    }
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    InputField* old = Focused();
    if (old == this) return;
    if (old) old->DeactivateInputField();
    FocusRef() = this;
    _caret = _anchor = Length();
    _blink = 0.0f;
    Show();
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    FocusRef().Reset();
    _composition.clear();
    Show();
    onEndEdit.Invoke(_text);
}

void InputField::OnUIPointerClick(const UIPointerEvent&) {
    ActivateInputField();
}

void InputField::Update() {
    if (!isFocused()) return;
    bool was = caretVisible();
    _blink += Time::unscaledDeltaTime();
    while (_blink >= 2 * CARET_BLINK) _blink -= 2 * CARET_BLINK;
    if (was != caretVisible()) PlaceMarks();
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
    if (Text* t = textComponent.Get()) {
        std::string shown = DisplayText();
        if (!_composition.empty()) {
            std::u32string cps = TextLayout::DecodeUtf8(shown);
            std::u32string comp = TextLayout::DecodeUtf8(_composition);
            if (contentType == ContentType::Password) comp.assign(comp.size(), U'*');
            cps.insert(std::min(_caret, cps.size()), comp);
            shown = Encode(cps);
        }
        t->text = std::move(shown);
    }
    if (Text* p = placeholder.Get()) p->SetEnabled(_text.empty() && _composition.empty());
    PlaceMarks();
}

void InputField::PlaceMarks() {
    Graphic* c = caret.Get();
    Graphic* s = selectionBox.Get();
    Text* t = textComponent.Get();
    bool focused = isFocused();
    if (c) c->SetEnabled(focused && caretVisible() && t);
    if (s) s->SetEnabled(focused && _caret != _anchor && t);
    if (!t || !focused) return;
    auto* box = t->GetComponent<RectTransform>();
    if (!box) return;
    const Rect r = box->rect();
    TextLayoutResult layout = t->Layout();
    const size_t comp = TextLayout::DecodeUtf8(_composition).size();
    auto place = [&](Graphic* g, size_t a, size_t b) {
        auto* rt = g->GetComponent<RectTransform>();
        if (!rt) return;
        Spot from = SpotAt(layout, a, *t, r.width), to = SpotAt(layout, b, *t, r.width);
        float line = layout.lineHeight > 0 ? layout.lineHeight : float(t->fontSize);
        if (layout.glyphs.empty()) {
            int row = static_cast<int>(t->alignment) / 3;
            from.top = to.top = row == 0 ? 0.0f : row == 1 ? (r.height - line) * 0.5f : r.height - line;
        }
        rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rt->SetPivot({0.0f, 1.0f});
        float width = std::max(2.0f, to.x - from.x);
        rt->SetSizeDelta({width, line});
        rt->SetAnchoredPosition({from.x - (a == b ? 1.0f : 0.0f), -from.top});
    };
    // The caret stands after the composition being typed.
    if (c && c->enabled()) place(c, _caret + comp, _caret + comp);
    if (s && s->enabled()) place(s, std::min(_caret, _anchor), std::max(_caret, _anchor));
}

void InputField::Type(std::string_view utf8) {
    if (InputField* f = Focused()) {
        f->_composition.clear();
        f->Insert(utf8);
        f->Show();
    }
}

void InputField::Backspace() {
    Key(EditKey::Backspace);
}

void InputField::Key(EditKey key, bool shift) {
    if (InputField* f = Focused()) f->Edit(key, shift);
}

void InputField::Compose(std::string_view utf8) {
    if (InputField* f = Focused()) {
        std::u32string cps = Printable(utf8);
        f->_composition = Encode(cps);
        f->_blink = 0.0f;
        f->Show();
    }
}

std::string InputField::Copy(bool cut) {
    InputField* f = Focused();
    if (!f) return {};
    std::string selected = f->SelectedText();
    if (cut && !selected.empty()) f->Edit(EditKey::Delete);
    return selected;
}

void InputField::Submit() {
    if (InputField* f = Focused()) f->DeactivateInputField();
}

}  // namespace engine
