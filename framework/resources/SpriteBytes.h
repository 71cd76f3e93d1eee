#pragma once
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace framework {

// A sprite over the whole picture decoded from bytes (any format SDL_image reads), named name;
// null when the bytes are no picture.
engine::SpritePtr DecodeSprite(std::string_view bytes, const std::string& name);

}  // namespace framework
