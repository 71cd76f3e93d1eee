#include "engine/platform/EventPump.h"

#include <SDL.h>

#include "engine/render/IRenderer.h"
#include "engine/ui/InputField.h"

namespace engine {

void EventPump::SetMapping(const Letterbox& letterbox, float windowWidth, float windowHeight) {
    _letterbox = letterbox;
    _windowWidth = windowWidth;
    _windowHeight = windowHeight;
}

void EventPump::OnResize(float windowWidth, float windowHeight) {
    SetMapping(Letterbox::Fit(_frame.x, _frame.y, windowWidth, windowHeight), windowWidth, windowHeight);
}

// The position is converted on queuing, so a later resize does not change events already waiting.
void EventPump::PushPointer(PlatformEventType type, Vector2 window, int pointer, uint32_t time) {
    PlatformEvent e;
    e.type = type;
    e.position = _letterbox.WindowToDesign(window);
    e.pointer = pointer;
    e.timestamp = time;
    _queue.push_back(e);
}

void EventPump::TranslateEditKey(const SDL_Event& event) {
    const SDL_Keymod mod = SDL_Keymod(event.key.keysym.mod);
    const bool shift = mod & KMOD_SHIFT;
    const bool ctrl = mod & (KMOD_CTRL | KMOD_GUI);
    PlatformEvent e;
    e.timestamp = event.key.timestamp;
    e.shift = shift;
    e.type = PlatformEventType::EditKey;
    switch (event.key.keysym.sym) {
        case SDLK_LEFT:
            e.key = int(EditKey::Left);
            break;
        case SDLK_RIGHT:
            e.key = int(EditKey::Right);
            break;
        case SDLK_HOME:
            e.key = int(EditKey::Home);
            break;
        case SDLK_END:
            e.key = int(EditKey::End);
            break;
        case SDLK_BACKSPACE:
            e.key = int(EditKey::Backspace);
            break;
        case SDLK_DELETE:
            e.key = int(EditKey::Delete);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            e.key = int(EditKey::Enter);
            break;
        case SDLK_a:
            if (!ctrl) return;
            e.key = int(EditKey::SelectAll);
            break;
        case SDLK_c:
        case SDLK_x:
        case SDLK_v:
            if (!ctrl || event.key.repeat) return;
            e.type = event.key.keysym.sym == SDLK_c   ? PlatformEventType::Copy
                     : event.key.keysym.sym == SDLK_x ? PlatformEventType::Cut
                                                      : PlatformEventType::Paste;
            break;
        default:
            return;
    }
    _queue.push_back(std::move(e));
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
            else if (!event.key.repeat && event.key.keysym.sym == SDLK_F11)
                simple(PlatformEventType::ToggleFullscreen);
            else
                TranslateEditKey(event);
            break;
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING: {
            PlatformEvent e;
            e.type =
                event.type == SDL_TEXTINPUT ? PlatformEventType::TextInput : PlatformEventType::TextEditing;
            e.text = event.type == SDL_TEXTINPUT ? event.text.text : event.edit.text;
            e.timestamp = event.common.timestamp;
            _queue.push_back(std::move(e));
            break;
        }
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
