#include "framework/widgets/UGUIGrey.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace framework {

bool UGUIGrey::IsGrey(const engine::Image& image) {
    return image.grey;
}

void UGUIGrey::SetGreyMaterail(engine::Image& image, bool grey) {
    image.grey = grey;
}

void UGUIGrey::SetBtnDisableGrey(engine::Button& btn, bool enable, const engine::Color&) {
    btn.SetInteractable(enable);
    for (engine::Image* img : btn.node()->GetComponentsInChildren<engine::Image>(true))
        SetGreyMaterail(*img, !enable);
}

}  // namespace framework
