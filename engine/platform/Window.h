#pragma once
#include <memory>
#include <string>

#include "engine/platform/EventPump.h"
#include "engine/render/SdlRenderer.h"

struct SDL_Window;

namespace engine {

class FontLibrary;

// The game's window: portrait 1080x1920 (or the shape asked for) fitted to the screen (90% of the
// usable height), resizable. The frame is the 1080x1920 design letterboxed into the window, or,
// once SetFrameFollowsWindow(true), the window's own size in pixels, so a game that fits itself
// to any shape fills the window. Owns its SdlRenderer and EventPump.
class Window {
public:
    // Opens the window; null (after logging) when SDL cannot make a window or a renderer.
    // width x height gives the window's shape (0: the portrait design).
    static std::unique_ptr<Window> Open(const std::string& title, FontLibrary* fonts, int width = 0,
                                        int height = 0);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SdlRenderer& Renderer() { return *_renderer; }
    EventPump& Events() { return _events; }
    // Drains SDL's events into Events(), keeping the pointer mapping in step with the window size.
    void PollEvents();
    // The frame size in pixels: the design, or the renderer's output size when it follows the window.
    Vector2 FrameSize() const { return _frame; }
    void SetFrameFollowsWindow(bool follow);
    SDL_Window* Handle() const { return _window; }

private:
    Window() = default;
    void UpdateMapping();
    SDL_Window* _window = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    EventPump _events;
    Vector2 _frame{float(DESIGN_WIDTH), float(DESIGN_HEIGHT)};
    bool _follow = false;
};

}  // namespace engine
