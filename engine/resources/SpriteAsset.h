#pragma once
#include "engine/render/Sprite.h"
#include "engine/resources/Resource.h"

namespace engine {

// A sprite file (SVG or PNG) loaded as one sprite covering the whole picture, pivot at the centre.
class SpriteAsset : public Resource {
public:
    static constexpr ResourceKind KIND = ResourceKind::Sprite;
    SpritePtr sprite;
};

}  // namespace engine
