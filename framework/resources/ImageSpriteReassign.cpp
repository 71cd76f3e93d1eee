#include "framework/resources/ImageSpriteReassign.h"

#include "engine/resources/SpriteAsset.h"
#include "framework/resources/Atlas.h"
#include "framework/resources/LResources.h"

namespace framework {

void ImageSpriteReassign::Awake() {
    ReAssign();
}

void ImageSpriteReassign::ReAssign() {
    if (!image) image = GetComponent<engine::Image>();
    engine::SpritePtr sprite;
    if (!atlasPath.empty()) {
        // Once an atlas path is set, a missing atlas or name leaves the sprite null; spriteName is
        // not then tried as a path.
        if (auto atlas = LResources::Load<Atlas>(atlasPath)) sprite = atlas->GetSprite(spriteName);
    } else if (spriteName.empty()) {
    } else if (auto asset = LResources::Load<engine::SpriteAsset>(spriteName)) {
        sprite = asset->sprite;
    }
    engine::Image* target = image.Get();
    if (!target) return;
    // Assigned even when null, so a failed lookup does not leave the previous sprite showing.
    target->sprite = sprite;
    if (autoResize) target->SetNativeSize();
}

}  // namespace framework
