#pragma once
#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

// An axis-aligned rectangle in pixels, origin top-left, y down.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    constexpr bool operator==(const PixelRect&) const = default;
    constexpr bool Empty() const { return width <= 0.0f || height <= 0.0f; }
    // The overlap of two rectangles (empty when they do not meet).
    static PixelRect Intersect(const PixelRect& a, const PixelRect& b);
};

// Nine-slice insets in texture pixels, in the atlas order left, bottom, right, top.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    constexpr bool operator==(const SpriteBorder&) const = default;
    constexpr bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

// A picture: a rectangle of a texture with a pivot and nine-slice border. One texture pixel is
// one design pixel, so the native size is the source rectangle's size.
struct Sprite {
    std::string name;
    TexturePtr texture;
    // Source rectangle in texture pixels.
    PixelRect rect;
    // Pivot as a fraction of rect; (0,0) top-left, (1,1) bottom-right.
    Vector2 pivot{0.5f, 0.5f};
    SpriteBorder border;

    // Size in design pixels when drawn at scale 1.
    Vector2 NativeSize() const { return {rect.width, rect.height}; }

    // A sprite covering the whole texture with a centred pivot; null when texture is null.
    static std::shared_ptr<Sprite> FromTexture(TexturePtr texture, std::string name = {});
    // Converts an atlas pivot (fractions measured from the bottom-left) to this type's convention.
    static Vector2 PivotFromBottomLeft(Vector2 pivot) { return {pivot.x, 1.0f - pivot.y}; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
