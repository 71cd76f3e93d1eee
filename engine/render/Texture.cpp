#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

namespace {

uint64_t NextTextureId() {
    static uint64_t next = 0;
    return ++next;
}

uint32_t Premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    uint32_t r = ((argb >> 16) & 0xFF) * a + 127;
    uint32_t g = ((argb >> 8) & 0xFF) * a + 127;
    uint32_t b = (argb & 0xFF) * a + 127;
    return (a << 24) | (((r + (r >> 8)) >> 8) << 16) | (((g + (g >> 8)) >> 8) << 8) | ((b + (b >> 8)) >> 8);
}

uint32_t Grey(uint32_t argb) {
    uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    // 0.299, 0.587, 0.114 in 1/1024 steps (sum 1024).
    uint32_t y = (r * 306 + g * 601 + b * 117 + 512) >> 10;
    return (argb & 0xFF000000u) | (y << 16) | (y << 8) | y;
}

}  // namespace

Texture::~Texture() {
    if (_surface) SDL_FreeSurface(_surface);
    if (_greySurface) SDL_FreeSurface(_greySurface);
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    SDL_Surface* converted = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) {
            Log::Warning("texture " + name + ": cannot convert pixels: " + SDL_GetError());
            return nullptr;
        }
    }
    std::shared_ptr<Texture> texture(new Texture());
    texture->_width = converted->w;
    texture->_height = converted->h;
    texture->_id = NextTextureId();
    texture->_name = std::move(name);
    texture->_surface = converted;
    texture->_premultiplied.resize(size_t(converted->w) * size_t(converted->h));
    SDL_LockSurface(converted);
    for (int y = 0; y < converted->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(converted->pixels) +
                                                            size_t(y) * size_t(converted->pitch));
        uint32_t* out = texture->_premultiplied.data() + size_t(y) * size_t(converted->w);
        for (int x = 0; x < converted->w; ++x) {
            out[x] = Premultiply(row[x]);
            if ((row[x] >> 24) != 255) texture->_opaque = false;
        }
    }
    SDL_UnlockSurface(converted);
    return texture;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint32_t* argb, std::string name) {
    if (width <= 0 || height <= 0 || !argb) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch),
                    argb + size_t(y) * size_t(width), size_t(width) * 4);
    }
    return FromSurface(surface, std::move(name));
}

uint32_t Texture::PixelARGB(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(_surface->pixels) +
                                             size_t(y) * size_t(_surface->pitch))[x];
}

void Texture::MakeGrey() const {
    if (_greySurface) return;
    _greySurface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
    _greyPremultiplied.resize(_premultiplied.size());
    for (int y = 0; y < _height; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(_greySurface->pixels) +
                                                size_t(y) * size_t(_greySurface->pitch));
        for (int x = 0; x < _width; ++x) {
            uint32_t g = Grey(PixelARGB(x, y));
            out[x] = g;
            _greyPremultiplied[size_t(y) * size_t(_width) + size_t(x)] = Premultiply(g);
        }
    }
}

SDL_Surface* Texture::Surface(bool grey) const {
    if (!grey) return _surface;
    MakeGrey();
    return _greySurface;
}

const uint32_t* Texture::Premultiplied(bool grey) const {
    if (!grey) return _premultiplied.data();
    MakeGrey();
    return _greyPremultiplied.data();
}

namespace {

struct CacheState {
    std::unordered_map<std::string, TexturePtr> textures;
    size_t decodes = 0;
};

CacheState& Cache() {
    static CacheState state;
    return state;
}

}  // namespace

TexturePtr TextureCache::Load(const std::string& file) {
    auto& cache = Cache();
    if (auto it = cache.textures.find(file); it != cache.textures.end()) return it->second;
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) {
        Log::Warning("texture " + file + " cannot be loaded: " + IMG_GetError());
        return nullptr;
    }
    ++cache.decodes;
    TexturePtr texture = Texture::FromSurface(surface, file);
    if (texture) cache.textures.emplace(file, texture);
    return texture;
}

size_t TextureCache::Size() { return Cache().textures.size(); }
size_t TextureCache::DecodeCount() { return Cache().decodes; }

void TextureCache::Reset() {
    Cache().textures.clear();
    Cache().decodes = 0;
}

}  // namespace engine
