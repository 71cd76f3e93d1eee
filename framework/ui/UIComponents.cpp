#include "framework/ui/UIComponents.h"

#include "engine/template/Templates.h"
#include "framework/ui/CommonTip.h"
#include "framework/ui/DialogController.h"
#include "framework/ui/MenuBackBtn.h"
#include "framework/ui/OkDialog.h"
#include "framework/ui/YesNoDialog.h"
#include "framework/widgets/WidgetComponents.h"

namespace framework {

void UIComponents::Register() {
    engine::Templates::RegisterBehaviour<CommonTip>("CommonTip");
    engine::Templates::RegisterBehaviour<MenuBackBtn>("MenuBackBtn");
    engine::Templates::RegisterBehaviour<Dialog>("Dialog");
    engine::Templates::RegisterBehaviour<YesNoDialog>("YesNoDialog");
    engine::Templates::RegisterBehaviour<OkDialog>("OkDialog");
    engine::Templates::RegisterBehaviour<DialogController>("DialogController");
    // Screens and dialogs carry the screen fitter and the small widgets.
    WidgetComponents::Register();
}

}  // namespace framework
