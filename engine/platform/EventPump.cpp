#include "engine/platform/EventPump.h"

#include <SDL.h>

#include "engine/render/IRenderer.h"

namespace engine {

void EventPump::SetMapping(const Letterbox& letterbox, float windowWidth, float windowHeight) {
    _letterbox = letterbox;
    _windowWidth = windowWidth;
    _windowHeight = windowHeight;
}

void EventPump::OnResize(float windowWidth, float windowHeight) {
    SetMapping(Letterbox::Fit(float(DESIGN_WIDTH), float(DESIGN_HEIGHT), windowWidth, windowHeight),
               windowWidth, windowHeight);
}

void EventPump::PushPointer(PlatformEventType type, Vector2 window, int pointer, uint32_t time) {
    PlatformEvent e;
    e.type = type;
    e.position = _letterbox.WindowToDesign(window);
    e.pointer = pointer;
    e.timestamp = time;
    _queue.push_back(e);
}

void EventPump::Translate(const SDL_Event& event) {
    auto simple = [&](PlatformEventType type) {
        PlatformEvent e;
        e.type = type;
        e.timestamp = event.common.timestamp;
        _queue.push_back(e);
    };
    auto pause = [&](bool paused) {
        if (paused == _paused) return;
        _paused = paused;
        simple(paused ? PlatformEventType::Pause : PlatformEventType::Resume);
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                _mouseDown)
                break;
            _mouseDown = true;
            PushPointer(PlatformEventType::PointerDown, {float(event.button.x), float(event.button.y)}, 0,
                        event.button.timestamp);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
            PushPointer(PlatformEventType::PointerMove, {float(event.motion.x), float(event.motion.y)}, 0,
                        event.motion.timestamp);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !_mouseDown)
                break;
            _mouseDown = false;
            PushPointer(PlatformEventType::PointerUp, {float(event.button.x), float(event.button.y)}, 0,
                        event.button.timestamp);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are normalised to the window.
            Vector2 window{event.tfinger.x * _windowWidth, event.tfinger.y * _windowHeight};
            int64_t id = int64_t(event.tfinger.fingerId);
            auto it = _fingers.find(id);
            if (event.type == SDL_FINGERDOWN) {
                if (it != _fingers.end()) break;
                int pointer = _nextFinger++;
                _fingers.emplace(id, pointer);
                PushPointer(PlatformEventType::PointerDown, window, pointer, event.tfinger.timestamp);
            } else if (it != _fingers.end()) {
                bool up = event.type == SDL_FINGERUP;
                PushPointer(up ? PlatformEventType::PointerUp : PlatformEventType::PointerMove, window,
                            it->second, event.tfinger.timestamp);
                if (up) {
                    _fingers.erase(it);
                    if (_fingers.empty()) _nextFinger = 1;
                }
            }
            break;
        }
        case SDL_KEYDOWN:
            if (!event.key.repeat &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
                simple(PlatformEventType::Back);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    pause(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    pause(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    OnResize(float(event.window.data1), float(event.window.data2));
                    simple(PlatformEventType::Resize);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    simple(PlatformEventType::Quit);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            pause(false);
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            simple(PlatformEventType::Quit);
            break;
        default:
            break;
    }
}

void EventPump::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event);
}

std::optional<PlatformEvent> EventPump::Next() {
    if (_queue.empty()) return std::nullopt;
    PlatformEvent e = _queue.front();
    _queue.pop_front();
    return e;
}

}  // namespace engine
