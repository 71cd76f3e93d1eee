#include "framework/ui/DialogController.h"

#include "engine/core/Log.h"
#include "framework/ui/OkDialog.h"
#include "framework/ui/YesNoDialog.h"

namespace framework {

void DialogController::DeclareFields(engine::FieldBinder& b) {
    std::vector<std::string> paths;
    b.Value("baseDialogs", paths);
    if (!b.Has("baseDialogs")) return;
    baseDialogs.clear();
    // An empty path still takes a slot, because GetDialog uses the DialogType value as the index;
    // skipping it would shift the later types.
    for (const auto& p : paths) baseDialogs.push_back(p.empty() ? nullptr : engine::Template::Load(p));
}

Dialog* DialogController::Current() const {
    Dialog* d = current.Get();
    return (d && !d->IsDestroying()) ? d : nullptr;
}

Dialog* DialogController::GetDialog(DialogType type) {
    const size_t index = static_cast<size_t>(type);
    if (index >= baseDialogs.size() || !baseDialogs[index]) {
        engine::Log::Error("DialogController: no dialog template for type " + std::to_string(index));
        return nullptr;
    }
    engine::Node* n = engine::Instantiate(baseDialogs[index], nullptr);
    if (!n) return nullptr;
    n->SetPosition(node()->position());
    n->SetRotation(node()->rotation());
    auto* dialog = n->GetComponent<Dialog>();
    if (!dialog) {
        engine::Log::Error("DialogController: template \"" + baseDialogs[index]->name() + "\" has no Dialog");
        // The instance already exists in the scene, so it has to be destroyed before giving up.
        engine::Destroy(n);
        return nullptr;
    }
    dialog->dialogType = type;
    return dialog;
}

Dialog* DialogController::ShowDialog(DialogType type, DialogShow option) {
    return Show(GetDialog(type), option);
}

Dialog* DialogController::Show(Dialog* dialog, DialogShow option) {
    if (!dialog) return nullptr;
    if (Dialog* cur = Current()) {
        if (option == DialogShow::STACK) {
            cur->Hide();
        } else if (option == DialogShow::DONT_SHOW_IF_OTHERS_SHOWING) {
            // The dialog was built before the option was looked at, so the unused instance is
            // discarded here.
            engine::Destroy(dialog->node());
            return nullptr;
        } else {
            // For a showing dialog this runs OnDialogClosed at once, which pops it from the stack.
            // current must therefore still name the old dialog and is set only afterwards;
            // otherwise OnDialogClosed would return early and leave the old entry behind.
            // Replacing the only dialog fires onDialogsClosed and then onDialogsOpened.
            cur->Close();
        }
        current = dialog;
    } else {
        current = dialog;
        if (option == DialogShow::SHOW_PREVIOUS) {
            dialog->Show();
            return dialog;
        }
    }
    // The dialog can outlive the controller, so the listener holds a checked reference instead of
    // a bare this. It is added before Show so that a close during opening is noticed too.
    engine::Ref<DialogController> self(this);
    dialog->onDialogClosed.AddListener([self](Dialog* d) {
        if (self) self->OnDialogClosed(d);
    });
    dialogs.emplace_back(dialog);
    dialog->Show();
    if (onDialogsOpened) onDialogsOpened();
    return dialog;
}

void DialogController::OnDialogClosed(Dialog* dialog) {
    // Only the close of the current dialog moves the stack.
    if (current.Get() != dialog) return;
    current.Reset();
    if (!dialogs.empty()) dialogs.pop_back();
    // Dialogs destroyed behind the controller's back are dropped, not shown again.
    while (!dialogs.empty() && (!dialogs.back() || dialogs.back()->IsDestroying())) dialogs.pop_back();
    if (dialogs.empty()) {
        if (onDialogsClosed) onDialogsClosed();
        return;
    }
    // With A open and B stacked over it, A was hidden; closing B pops B, makes A current and shows
    // it again.
    current = dialogs.back();
    current->Show();
    if (onDialogsOpened) onDialogsOpened();
}

Dialog* DialogController::ShowYesNoDialog(const std::string& title, const std::string& content,
                                          std::function<void()> onYes, std::function<void()> onNo,
                                          DialogShow option) {
    // Filled before it shows, so whoever hears it open sees its texts.
    Dialog* d = GetDialog(DialogType::YesNo);
    // The cast gives null when no dialog was built or the template carries another Dialog class.
    // In the second case the dialog is still shown, without these texts and callbacks.
    if (auto* yn = dynamic_cast<YesNoDialog*>(d)) {
        if (yn->title) yn->title->text = title;
        if (yn->message) yn->message->text = content;
        yn->onYesClick = std::move(onYes);
        yn->onNoClick = std::move(onNo);
    }
    return Show(d, option);
}

Dialog* DialogController::ShowOkDialog(const std::string& title, const std::string& content,
                                       std::function<void()> onOk, DialogShow option) {
    Dialog* d = GetDialog(DialogType::Ok);
    // Filled before Show for the same reason as the yes/no dialog, and skipped likewise when the
    // class differs.
    if (auto* ok = dynamic_cast<OkDialog*>(d)) {
        if (ok->title) ok->title->text = title;
        if (ok->message) ok->message->text = content;
        ok->onOkClick = std::move(onOk);
    }
    return Show(d, option);
}

void DialogController::CloseCurrentDialog() {
    if (Dialog* d = Current()) d->Close();
}

void DialogController::CloseDialog(DialogType type) {
    // Looks only at the top dialog; one of this type hidden lower in the stack stays there.
    if (Dialog* d = Current(); d && d->dialogType == type) d->Close();
}

bool DialogController::IsDialogShowing() const {
    return Current() != nullptr;
}

bool DialogController::IsDialogShowing(DialogType type) const {
    Dialog* d = Current();
    return d && d->dialogType == type;
}

}  // namespace framework
