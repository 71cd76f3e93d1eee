#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/platform/Letterbox.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Tessellator.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// Draws frames through an SDL_Renderer (hardware accelerated, or SDL's software renderer as the
// fallback) into a window's letterboxed design area, then presents. Textures are uploaded once and
// kept while their Texture lives.
class SdlRenderer : public IRenderer {
public:
    // Creates a renderer for window: accelerated with vsync first, software when that fails.
    // Null (after logging) when neither can be created.
    static std::unique_ptr<SdlRenderer> Create(SDL_Window* window, FontLibrary* fonts);
    ~SdlRenderer() override;

    void Render(const DrawList& list) override;
    Vector2 DesignSize() const override { return _frameSize; }
    // The frame size the draw commands are laid out in (1080x1920 unless set), letterboxed into
    // the window.
    void SetFrameSize(Vector2 frame) { _frameSize = frame; }
    std::string Name() const override { return _name; }

    // True when SDL gave a hardware-accelerated renderer.
    bool Accelerated() const { return _accelerated; }
    // The design-to-output mapping used for the next frame (recomputed from the output size).
    const Letterbox& Mapping() const { return _letterbox; }
    SDL_Renderer* Handle() const { return _renderer; }

private:
    SdlRenderer(SDL_Renderer* renderer, FontLibrary* fonts, bool accelerated, std::string name);
    SDL_Texture* Upload(const Texture& texture, bool grey);

    SDL_Renderer* _renderer;
    Tessellator _tessellator;
    bool _accelerated;
    std::string _name;
    Letterbox _letterbox;
    Vector2 _frameSize{float(DESIGN_WIDTH), float(DESIGN_HEIGHT)};
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        std::weak_ptr<const Texture> owner;
        uint64_t lastFrame = 0;
    };
    std::unordered_map<uint64_t, Uploaded> _uploads;
    uint64_t _frame = 0;
};

}  // namespace engine
