#pragma once
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite (or, without one, a solid rectangle of its colour) filling the node's rectangle:
// simple, nine-sliced, or filled (bars and rings by fillAmount). `grey` draws its luminance.
class Image : public Graphic, public ILayoutElement {
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // A FillOrigin or RadialOrigin value per method.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool fillCenter = true;
    // Keep the sprite's aspect ratio inside the rectangle (simple and filled images).
    bool preserveAspect = false;
    // Drawn as grey (disabled controls).
    bool grey = false;

    // Loads the sprite at a resource path (null when missing); "" clears it.
    void SetSprite(std::string_view path);
    // The path given to SetSprite, or the sprite's name.
    const std::string& spritePath() const { return _spritePath; }
    // Resizes the rectangle to the sprite's native size (nothing without a sprite).
    void SetNativeSize();
    // Fill amount clamped to [0, 1].
    void SetFillAmount(float v);

    Vector2 PreferredSize() const override;
    void Emit(DrawList& list, const UIDrawContext& ctx) const override;

private:
    std::string _spritePath;
};

}  // namespace engine
