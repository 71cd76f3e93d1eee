#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

Uint8 Byte(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

uint32_t Unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    auto channel = [a](uint32_t c) { return std::min(255u, (c * 255 + a / 2) / a); };
    return (a << 24) | (channel((p >> 16) & 0xFF) << 16) | (channel((p >> 8) & 0xFF) << 8) |
           channel(p & 0xFF);
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::Create(SDL_Window* window, FontLibrary* fonts) {
    if (!window) return nullptr;
    bool accelerated = true;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        Log::Warning(std::string("renderer: no hardware acceleration (") + SDL_GetError() +
                     "); using the software renderer");
        accelerated = false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Error(std::string("renderer: cannot be created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    std::string name = "sdl";
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        name += std::string(":") + info.name;
        accelerated = accelerated && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    }
    Log::Info("renderer: " + name);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, fonts, accelerated, name));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontLibrary* fonts, bool accelerated, std::string name)
    : _renderer(renderer), _tessellator(fonts), _accelerated(accelerated), _name(std::move(name)) {}

SdlRenderer::~SdlRenderer() {
    // Textures belong to the SDL renderer and are freed along with it, so they have to be
    // destroyed before it.
    for (auto& [key, up] : _uploads) SDL_DestroyTexture(up.texture);
    if (_renderer) SDL_DestroyRenderer(_renderer);
}

SDL_Texture* SdlRenderer::Upload(const Texture& texture, bool grey) {
    uint64_t key = texture.Id() * 2 + (grey ? 1 : 0);
    auto it = _uploads.find(key);
    if (it == _uploads.end()) {
        // Straight alpha for SDL's blend mode, made from the one premultiplied store and dropped
        // after the upload, so no second CPU copy stays behind.
        const int w = texture.Width(), h = texture.Height();
        const uint32_t* src = texture.Premultiplied(grey);
        std::vector<uint32_t> straight(size_t(w) * size_t(h));
        for (size_t i = 0; i < straight.size(); ++i) straight[i] = Unpremultiply(src[i]);
        SDL_Texture* t =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t || SDL_UpdateTexture(t, nullptr, straight.data(), w * 4) != 0) {
            Log::Warning("renderer: cannot upload " + texture.Name() + ": " + SDL_GetError());
            if (t) SDL_DestroyTexture(t);
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        Uploaded up;
        up.texture = t;
        up.owner = texture.weak_from_this();
        it = _uploads.emplace(key, up).first;
    }
    it->second.lastFrame = _frame;
    return it->second.texture;
}

void SdlRenderer::Render(const DrawList& list) {
    ++_frame;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(_renderer, &ow, &oh);
    _letterbox = Letterbox::Fit(_frameSize.x, _frameSize.y, float(ow), float(oh));
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_FRect area{_letterbox.offsetX, _letterbox.offsetY, _letterbox.width, _letterbox.height};
    const Color& bg = list.clearColor;
    SDL_SetRenderDrawColor(_renderer, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderFillRectF(_renderer, &area);

    const SDL_Rect areaClip{int(std::floor(area.x)), int(std::floor(area.y)), int(std::ceil(area.w)),
                            int(std::ceil(area.h))};
    std::vector<MeshBatch> batches;
    std::vector<SDL_Vertex> vertices;
    for (const DrawCommand* command : list.Sorted()) {
        batches.clear();
        _tessellator.Append(*command, batches);
        for (const MeshBatch& batch : batches) {
            SDL_Texture* texture = batch.texture ? Upload(*batch.texture, batch.grey) : nullptr;
            if (batch.texture && !texture) continue;
            SDL_Rect clip = areaClip;
            if (batch.clip) {
                Vector2 a = _letterbox.DesignToWindow({batch.clip->x, batch.clip->y});
                Vector2 b = _letterbox.DesignToWindow(
                    {batch.clip->x + batch.clip->width, batch.clip->y + batch.clip->height});
                SDL_Rect c{int(std::lround(a.x)), int(std::lround(a.y)), int(std::lround(b.x - a.x)),
                           int(std::lround(b.y - a.y))};
                if (!SDL_IntersectRect(&c, &areaClip, &clip)) continue;
            }
            SDL_RenderSetClipRect(_renderer, &clip);
            Color c = batch.color;
            SDL_Color color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
            const float iw = batch.texture ? 1.0f / float(batch.texture->Width()) : 0.0f;
            const float ih = batch.texture ? 1.0f / float(batch.texture->Height()) : 0.0f;
            vertices.clear();
            for (const MeshVertex& v : batch.vertices) {
                Vector2 p = _letterbox.DesignToWindow({v.x, v.y});
                vertices.push_back({{p.x, p.y}, color, {v.u * iw, v.v * ih}});
            }
            if (!vertices.empty())
                SDL_RenderGeometry(_renderer, texture, vertices.data(), int(vertices.size()), nullptr, 0);
        }
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_RenderPresent(_renderer);

    // Uploaded copies of textures that no longer exist are released.
    for (auto it = _uploads.begin(); it != _uploads.end();) {
        if (it->second.owner.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = _uploads.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
