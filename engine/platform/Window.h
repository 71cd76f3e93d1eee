#pragma once
#include <memory>
#include <string>

#include "engine/platform/EventPump.h"
#include "engine/render/SdlRenderer.h"

struct SDL_Window;

namespace engine {

class FontLibrary;

// The game's portrait window: design 1080x1920 fitted to the screen (90% of the usable height),
// resizable, letterboxed; owns its SdlRenderer and EventPump.
class Window {
public:
    // Opens the window; null (after logging) when SDL cannot make a window or a renderer.
    static std::unique_ptr<Window> Open(const std::string& title, FontLibrary* fonts);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SdlRenderer& Renderer() { return *_renderer; }
    EventPump& Events() { return _events; }
    // Drains SDL's events into Events(), keeping the pointer mapping in step with the window size.
    void PollEvents();
    SDL_Window* Handle() const { return _window; }

private:
    Window() = default;
    void UpdateMapping();
    SDL_Window* _window = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    EventPump _events;
};

}  // namespace engine
