/*
 * Binds the dialog's texts and buttons by name and routes each click through a member method that
 * looks up its callback at click time, so callbacks may be set or replaced after Awake.
 */
#include "framework/ui/YesNoDialog.h"

namespace framework {

void YesNoDialog::DeclareFields(engine::FieldBinder& b) {
    Dialog::DeclareFields(b);
    b.Bind("title", title);
    b.Bind("message", message);
    b.Bind("yesButton", yesButton);
    b.Bind("noButton", noButton);
}

void YesNoDialog::Awake() {
    Dialog::Awake();
    if (yesButton) yesButton->onClick.AddListener([this] { OnYesClick(); });
    if (noButton) noButton->onClick.AddListener([this] { OnNoClick(); });
}

void YesNoDialog::OnYesClick() {
    if (onYesClick) onYesClick();
}

void YesNoDialog::OnNoClick() {
    if (onNoClick) onNoClick();
}

}  // namespace framework
