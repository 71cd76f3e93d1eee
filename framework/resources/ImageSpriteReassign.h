#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace framework {

// Picks an image's sprite by language: from the atlas at atlasPath (sprite spriteName) or, with no
// atlas path, the sprite at path spriteName, both through LResources. Runs when created and on
// ReAssign(). `image` defaults to the Image on the same node.
class ImageSpriteReassign : public engine::Component {
public:
    std::string atlasPath;
    std::string spriteName;
    // Resize the image to the sprite's native size.
    bool autoResize = false;
    engine::Ref<engine::Image> image;

    // Loads the sprite again (after a language switch) and sets it; no atlas gives no sprite.
    void ReAssign();

protected:
    void Awake() override;
};

}  // namespace framework
