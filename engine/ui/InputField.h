#pragma once
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAction.h"

namespace engine {

// A one-line text entry. A click focuses it (one field at a time); typed text, backspace and
// enter reach the focused field through the static Type/Backspace/Submit calls the platform layer
// makes. The text component shows the text (Password: one '*' per character), the placeholder
// shows while it is empty. characterLimit counts characters (code points); 0 means none.
class InputField : public Selectable {
public:
    enum class ContentType { Standard, Password };
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;
    UIAction<const std::string&> onValueChanged;
    // Runs when editing ends (enter, another field focused, or DeactivateInputField).
    UIAction<const std::string&> onEndEdit;

    const std::string& text() const { return _text; }
    // Replaces the text (cut to the limit) and notifies when it changed.
    void SetText(std::string_view text);
    // What the text component shows for the current text.
    std::string DisplayText() const;
    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();

    void OnUIPointerClick(const UIPointerEvent&) override;

    // The focused field, or null.
    static InputField* Focused();
    // Appends typed UTF-8 text to the focused field (up to its limit).
    static void Type(std::string_view utf8);
    // Removes the focused field's last character.
    static void Backspace();
    // Ends editing of the focused field.
    static void Submit();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();
    std::string _text;
};

}  // namespace engine
