#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/template/FieldBinder.h"
#include "engine/template/Template.h"
#include "framework/ui/Dialog.h"

namespace framework {

// How ShowDialog treats a dialog already on top.
enum class DialogShow {
    DONT_SHOW_IF_OTHERS_SHOWING = 0,
    REPLACE_CURRENT = 1,
    STACK = 2,
    SHOW_PREVIOUS = 3,
    OVER_CURRENT = 4,
};

// The scene's typed dialogs (quit, rate, yes/no, ok ...), built from one template per DialogType
// and kept on a stack of their own, outside the UI stack. DialogController::Ins is the instance.
class DialogController : public engine::Singleton<DialogController> {
public:
    // The dialog on top, or empty.
    engine::Ref<Dialog> current;
    // One template per DialogType value; an empty slot cannot be shown.
    std::vector<engine::TemplatePtr> baseDialogs;
    std::function<void()> onDialogsOpened;
    std::function<void()> onDialogsClosed;
    // Open dialogs, bottom to top.
    std::vector<engine::Ref<Dialog>> dialogs;

    // A new dialog of the type at the controller's position and rotation, stamped with the type;
    // null after an error line when the type has no template or its root has no Dialog.
    Dialog* GetDialog(DialogType type);
    // Builds and shows a dialog of the type (see DialogShow); the dialog, or null when nothing was shown.
    Dialog* ShowDialog(DialogType type, DialogShow option = DialogShow::REPLACE_CURRENT);
    // A YesNo dialog with the texts (where the dialog has those labels) and callbacks.
    Dialog* ShowYesNoDialog(const std::string& title, const std::string& content, std::function<void()> onYes,
                            std::function<void()> onNo, DialogShow option = DialogShow::REPLACE_CURRENT);
    // An Ok dialog with the texts and callback.
    Dialog* ShowOkDialog(const std::string& title, const std::string& content, std::function<void()> onOk,
                         DialogShow option = DialogShow::REPLACE_CURRENT);
    void CloseCurrentDialog();
    // Closes the current dialog only when it has that type.
    void CloseDialog(DialogType type);
    bool IsDialogShowing() const;
    bool IsDialogShowing(DialogType type) const;

    // "baseDialogs": template resource paths in DialogType order ("" for none).
    void DeclareFields(engine::FieldBinder& b);

private:
    // ShowDialog for a dialog already built by GetDialog.
    Dialog* Show(Dialog* dialog, DialogShow option);
    void OnDialogClosed(Dialog* dialog);
    Dialog* Current() const;
};

}  // namespace framework
