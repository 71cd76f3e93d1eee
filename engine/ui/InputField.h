#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAction.h"

namespace engine {

// Editing keys the platform layer passes to the focused field.
enum class EditKey { Left, Right, Home, End, Backspace, Delete, SelectAll, Enter };

// A one-line text entry. A click focuses it (one field at a time). The focused field edits at a
// caret: typed text replaces the selection, the arrow, Home and End keys move the caret (with
// shift they extend the selection), Backspace and Delete remove the selection or one character,
// and an input method's composition shows at the caret until it is committed as typed text. The
// platform layer makes the static calls below. Positions count characters (code points).
// The text component shows the text (Password: one '*' per character, never copied out), the
// placeholder shows while it is empty; the optional caret and selection graphics, children of the
// text component's node, are placed over the shown text. characterLimit counts characters; 0 means
// none.
class InputField : public Selectable {
public:
    enum class ContentType { Standard, Password };
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    // A thin graphic that blinks at the caret while focused, and one spanning the selection.
    Ref<Graphic> caret;
    Ref<Graphic> selectionBox;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;
    UIAction<const std::string&> onValueChanged;
    // Runs when editing ends (enter, another field focused, or DeactivateInputField).
    UIAction<const std::string&> onEndEdit;

    // Seconds the caret shows, then hides, while focused.
    static constexpr float CARET_BLINK = 0.5f;

    const std::string& text() const { return _text; }
    // Replaces the text (cut to the limit), puts the caret at its end and notifies when it changed.
    void SetText(std::string_view text);
    // What the text component shows for the current text (the composition not included).
    std::string DisplayText() const;
    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();

    // The caret and the other end of the selection (equal when nothing is selected).
    size_t caretPosition() const { return _caret; }
    size_t anchorPosition() const { return _anchor; }
    void SetSelection(size_t anchor, size_t caret);
    // The selected text; empty for a password field.
    std::string SelectedText() const;
    const std::string& composition() const { return _composition; }
    // Whether the blinking caret shows now.
    bool caretVisible() const;

    // Inserts text at the caret, replacing the selection; control characters are dropped and the
    // insertion is cut so the text keeps to the limit.
    void Insert(std::string_view utf8);
    void Edit(EditKey key, bool shift = false);

    void OnUIPointerClick(const UIPointerEvent&) override;

    // The focused field, or null.
    static InputField* Focused();
    // Inserts typed (committed) UTF-8 text into the focused field.
    static void Type(std::string_view utf8);
    // Removes the focused field's selection or the character before its caret.
    static void Backspace();
    // An editing key for the focused field; Enter ends editing.
    static void Key(EditKey key, bool shift = false);
    // The input method's text being composed (empty when it ends); shown at the caret, not typed.
    static void Compose(std::string_view utf8);
    // The focused field's selection for the clipboard (empty for a password field); cut removes it.
    static std::string Copy(bool cut = false);
    // Ends editing of the focused field.
    static void Submit();

protected:
    FrameHook frameHooks() const override { return FrameHook::Update; }
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();
    void PlaceMarks();
    // Replaces [from, to) (code points) with cps and notifies.
    void Replace(size_t from, size_t to, const std::u32string& cps);
    size_t Length() const;
    std::string _text;
    size_t _caret = 0;
    size_t _anchor = 0;
    std::string _composition;
    float _blink = 0.0f;
};

}  // namespace engine
