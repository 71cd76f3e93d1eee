#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const std::string& title, FontLibrary* fonts,
                                     const WindowPlacement* saved, int shapeW, int shapeH) {
    if (shapeW <= 0 || shapeH <= 0) {
        shapeW = DESIGN_WIDTH;
        shapeH = DESIGN_HEIGHT;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("window: video cannot start: ") + SDL_GetError());
        return nullptr;
    }
    // 90% of the usable screen height at the design aspect.
    int height = shapeH / 2, width = shapeW / 2;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        height = std::min(shapeH, int(float(usable.h) * 0.9f));
        width = int(int64_t(height) * shapeW / shapeH);
        if (width > usable.w) {
            width = int(float(usable.w) * 0.9f);
            height = int(int64_t(width) * shapeH / shapeW);
        }
    }
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    bool fullscreen = false;
    if (saved) {
        std::vector<ScreenArea> displays;
        for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
            SDL_Rect r;
            if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
        }
        WindowPlacement fit = Fit(*saved, displays);
        if (fit.width > 0) {
            x = fit.x, y = fit.y, width = fit.width, height = fit.height;
        }
        fullscreen = saved->fullscreen;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    std::unique_ptr<Window> window(new Window());
    window->_window =
        SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->_window) {
        Log::Error(std::string("window: cannot be created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window->_window, MIN_WIDTH, MIN_HEIGHT);
    window->TrackPlacement();
    if (fullscreen) window->ToggleFullscreen();
    window->_renderer = SdlRenderer::Create(window->_window, fonts);
    if (!window->_renderer) return nullptr;
    window->UpdateMapping();
    return window;
}

WindowPlacement Window::Fit(const WindowPlacement& saved, const std::vector<ScreenArea>& displays) {
    WindowPlacement out;
    out.fullscreen = saved.fullscreen;
    if (saved.width <= 0 || saved.height <= 0) return out;
    auto overlap = [&](const ScreenArea& d) {
        const long w =
            std::min<long>(long(saved.x) + saved.width, long(d.x) + d.width) - std::max(saved.x, d.x);
        const long h =
            std::min<long>(long(saved.y) + saved.height, long(d.y) + d.height) - std::max(saved.y, d.y);
        return w > 0 && h > 0 ? w * h : 0L;
    };
    const ScreenArea* best = nullptr;
    long bestOverlap = 0;
    const long cx = long(saved.x) + saved.width / 2, cy = long(saved.y) + saved.height / 2;
    for (const ScreenArea& d : displays) {
        if (d.width < MIN_WIDTH || d.height < MIN_HEIGHT) continue;
        if (cx >= d.x && cx < long(d.x) + d.width && cy >= d.y && cy < long(d.y) + d.height) {
            best = &d;
            break;
        }
        if (long o = overlap(d); o > bestOverlap) {
            best = &d;
            bestOverlap = o;
        }
    }
    if (!best) return out;
    out.width = std::clamp(saved.width, MIN_WIDTH, best->width);
    out.height = std::clamp(saved.height, MIN_HEIGHT, best->height);
    out.x = std::clamp(saved.x, best->x, best->x + best->width - out.width);
    out.y = std::clamp(saved.y, best->y, best->y + best->height - out.height);
    return out;
}

void Window::TrackPlacement() {
    const Uint32 flags = SDL_GetWindowFlags(_window);
    if (flags &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return;
    SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
    SDL_GetWindowSize(_window, &_windowed.width, &_windowed.height);
}

WindowPlacement Window::Placement() const {
    WindowPlacement p = _windowed;
    p.fullscreen = Fullscreen();
    return p;
}

bool Window::Fullscreen() const {
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::ToggleFullscreen() {
    TrackPlacement();
    if (SDL_SetWindowFullscreen(_window, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("window: fullscreen cannot be switched: ") + SDL_GetError());
    UpdateMapping();
}

Window::~Window() {
    // The SDL renderer draws into the window and must go first; left to member destruction, it
    // would outlive the window.
    _renderer.reset();
    if (_window) SDL_DestroyWindow(_window);
}

void Window::UpdateMapping() {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(_renderer->Handle(), &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
        ow = w;
        oh = h;
    }
    if (!_follow)
        _frame = {float(DESIGN_WIDTH), float(DESIGN_HEIGHT)};
    else if (ow > 0 && oh > 0)
        _frame = {float(ow), float(oh)};
    _renderer->SetFrameSize(_frame);
    _events.SetFrameSize(_frame);
    _events.OnResize(float(w), float(h));
}

void Window::SetFrameFollowsWindow(bool follow) {
    _follow = follow;
    UpdateMapping();
}

void Window::PollEvents() {
    TrackPlacement();
    UpdateMapping();
    _events.Poll();
}

}  // namespace engine
