/*
 * Computes rectangle overlaps and wraps a whole texture as a sprite, which takes the texture's
 * name when none is given.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

PixelRect PixelRect::Intersect(const PixelRect& a, const PixelRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that only touch count as apart: spans 0-10 and 10-20 give x1 == x0 == 10.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0f, 0.0f};
    return {x0, y0, x1 - x0, y1 - y0};
}

std::shared_ptr<Sprite> Sprite::FromTexture(TexturePtr texture, std::string name) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name.empty() ? texture->Name() : std::move(name);
    sprite->rect = {0.0f, 0.0f, float(texture->Width()), float(texture->Height())};
    // Moved last, because the name and rect above still read it.
    sprite->texture = std::move(texture);
    return sprite;
}

}  // namespace engine
