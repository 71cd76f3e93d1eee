#include "app/DesktopFrameSource.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "app/GameApp.h"
#include "engine/input/PointerRouter.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace app {

DesktopFrameSource::DesktopFrameSource(GameApp& app, engine::Window& window)
    : _app(app), _window(window), _pacer(engine::FramePacer::Real(60)) {}

bool DesktopFrameSource::Deliver(const engine::PlatformEvent& e) {
    using T = engine::PlatformEventType;
    auto& input = _app.Engine().input();
    // The router follows one pointer: the mouse, or the first finger.
    bool primary = e.pointer <= 1;
    switch (e.type) {
        case T::PointerDown:
            if (primary) input.PointerDown(e.position);
            break;
        case T::PointerMove:
            if (primary) input.PointerMove(e.position);
            break;
        case T::PointerUp:
            if (primary) input.PointerUp(e.position);
            break;
        case T::Back:
            _app.BackKey();
            break;
        case T::Pause:
            _app.Pause(true);
            break;
        case T::Resume:
            _app.Pause(false);
            break;
        case T::Quit:
            return false;
        case T::Resize:
            break;
        case T::TextInput:
            engine::InputField::Type(e.text);
            break;
        case T::TextEditing:
            engine::InputField::Compose(e.text);
            break;
        case T::EditKey:
            engine::InputField::Key(static_cast<engine::EditKey>(e.key), e.shift);
            break;
        case T::Copy:
        case T::Cut:
            if (std::string text = engine::InputField::Copy(e.type == T::Cut); !text.empty())
                SDL_SetClipboardText(text.c_str());
            break;
        case T::Paste:
            if (engine::InputField::Focused() && SDL_HasClipboardText()) {
                char* text = SDL_GetClipboardText();
                if (text) engine::InputField::Type(text);
                SDL_free(text);
            }
            break;
        case T::ToggleFullscreen:
            _window.ToggleFullscreen();
            break;
    }
    return true;
}

void DesktopFrameSource::FollowTextInput() {
    // The input method runs only while a field has focus, and its window opens by the field.
    engine::InputField* field = engine::InputField::Focused();
    if (field == _textInputFor) return;
    _textInputFor = field;
    if (!field) {
        SDL_StopTextInput();
        return;
    }
    SDL_StartTextInput();
    auto* rt = field->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (engine::Vector2 corner : rt->CanvasCorners()) {
        engine::Vector2 w = _window.Events().Mapping().DesignToWindow(canvas->CanvasToScreen(corner));
        x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
    }
    SDL_Rect r{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    SDL_SetTextInputRect(&r);
}

void DesktopFrameSource::ApplyScreenSleep(const engine::Engine& engine) {
    int want = engine.screenNeverSleeps && !_window.Events().Paused() ? 1 : 0;
    if (want == _sleepSetting) return;
    _sleepSetting = want;
    if (want)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

float DesktopFrameSource::BeginFrame(engine::Engine& engine) {
    if (_stop) return -1.0f;
    auto drain = [this] {
        _window.PollEvents();
        while (auto e = _window.Events().Next())
            if (!Deliver(*e)) return false;
        return true;
    };
    // A focus change reaches the screen saver at once, also on the way out.
    bool running = drain();
    ApplyScreenSleep(engine);
    if (!running) return -1.0f;
    // The game lays itself out for the window's shape.
    _app.SetScreenSize(int(_window.FrameSize().x), int(_window.FrameSize().y));
    bool waited = false;
    while (_window.Events().Paused()) {
        SDL_WaitEventTimeout(nullptr, 100);
        running = drain();
        ApplyScreenSleep(engine);
        if (!running) return -1.0f;
        waited = true;
    }
    ApplyScreenSleep(engine);
    FollowTextInput();
    if (_pacer.TargetFps() != engine.targetFrameRate) _pacer.SetTargetFps(engine.targetFrameRate);
    if (waited) {
        // A pause is not game time: the first frame after it is an ordinary one.
        _pacer.Wait();
        return engine.targetFrameRate > 0 ? 1.0f / float(engine.targetFrameRate) : 1.0f / 60.0f;
    }
    return _nextDt;
}

void DesktopFrameSource::EndFrame(engine::Engine&) {
    _app.Render(_window.Renderer());
    _nextDt = float(_pacer.Wait());
    // A frame lasts at least 1 ms, which keeps the step positive; a negative one would mean stop.
    if (_nextDt <= 0.0f) _nextDt = 1.0f / 1000.0f;
}

}  // namespace app
