#include "framework/resources/SpriteBytes.h"

#include <SDL_image.h>

#include <climits>

#include "engine/render/Texture.h"

namespace framework {

engine::SpritePtr DecodeSprite(std::string_view bytes, const std::string& name) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    return engine::Sprite::FromTexture(engine::Texture::FromSurface(surface, name), name);
}

}  // namespace framework
