/*
 * Adds the title, message and button to what Dialog binds. The callback is read when the button is
 * pressed, so it can be set or replaced after Awake.
 */
#include "framework/ui/OkDialog.h"

namespace framework {

void OkDialog::DeclareFields(engine::FieldBinder& b) {
    Dialog::DeclareFields(b);
    b.Bind("title", title);
    b.Bind("message", message);
    b.Bind("okButton", okButton);
}

void OkDialog::Awake() {
    Dialog::Awake();
    if (okButton) okButton->onClick.AddListener([this] { OnOkClick(); });
}

void OkDialog::OnOkClick() {
    if (onOkClick) onOkClick();
}

}  // namespace framework
