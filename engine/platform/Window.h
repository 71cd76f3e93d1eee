#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/EventPump.h"
#include "engine/render/SdlRenderer.h"

struct SDL_Window;

namespace engine {

class FontLibrary;

// Where a window stands when not fullscreen, in screen coordinates, and whether it is fullscreen.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

// A display's usable area in screen coordinates.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The game's window: portrait 1080x1920 (or the shape asked for) fitted to the screen (90% of the
// usable height), or a placement kept from an earlier run; resizable. The frame is the 1080x1920
// design letterboxed into the window, or, once SetFrameFollowsWindow(true), the window's own size in
// pixels, so a game that fits itself to any shape fills the window. Owns its SdlRenderer and
// EventPump.
class Window {
public:
    // The smallest window: an eighth of the design size.
    static constexpr int MIN_WIDTH = 1080 / 8;
    static constexpr int MIN_HEIGHT = 1920 / 8;

    // Opens the window at saved (when given and Fit keeps it), else centred at the default size of
    // the shape width x height (0: the portrait design); null (after logging) when SDL cannot make
    // a window or a renderer.
    static std::unique_ptr<Window> Open(const std::string& title, FontLibrary* fonts,
                                        const WindowPlacement* saved = nullptr, int width = 0,
                                        int height = 0);
    // saved made to fit the screens of now: its size clamped to the display holding its centre
    // (or the one it overlaps most), moved inside that display's usable area. Nothing (width 0)
    // when it overlaps no display or has no size; fullscreen is kept.
    static WindowPlacement Fit(const WindowPlacement& saved, const std::vector<ScreenArea>& displays);
    // The windowed geometry last seen (also while fullscreen) and the fullscreen flag.
    WindowPlacement Placement() const;
    // F11: switches between fullscreen (the desktop's resolution) and the windowed geometry.
    void ToggleFullscreen();
    bool Fullscreen() const;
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
    // Keeps the windowed geometry while the window is neither fullscreen, maximised nor minimised.
    void TrackPlacement();
    SDL_Window* _window = nullptr;
    WindowPlacement _windowed;
    std::unique_ptr<SdlRenderer> _renderer;
    EventPump _events;
    Vector2 _frame{float(DESIGN_WIDTH), float(DESIGN_HEIGHT)};
    bool _follow = false;
};

}  // namespace engine
