#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const std::string& title, FontLibrary* fonts, int shapeW, int shapeH) {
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
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    std::unique_ptr<Window> window(new Window());
    window->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->_window) {
        Log::Error(std::string("window: cannot be created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window->_window, DESIGN_WIDTH / 8, DESIGN_HEIGHT / 8);
    window->_renderer = SdlRenderer::Create(window->_window, fonts);
    if (!window->_renderer) return nullptr;
    window->UpdateMapping();
    return window;
}

Window::~Window() {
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
    UpdateMapping();
    _events.Poll();
}

}  // namespace engine
