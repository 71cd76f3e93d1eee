#pragma once
#include "engine/core/Color.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace framework {

// Grey-out of disabled controls. The grey look is the renderer's own (an image drawn as its
// luminance), so it exists for the whole run and there is no material to make or lose.
class UGUIGrey {
public:
    // Whether the image is drawn grey.
    static bool IsGrey(const engine::Image& image);
    // Draws the image grey, or back in its own colours.
    static void SetGreyMaterail(engine::Image& image, bool grey);
    // Sets the button's interactable flag to enable and greys every image inside it when disabled.
    // labelColor is not used.
    static void SetBtnDisableGrey(engine::Button& btn, bool enable, const engine::Color& labelColor = {});
};

}  // namespace framework
