#include "app/DesktopFrameSource.h"

#include <SDL.h>

#include "app/GameApp.h"
#include "engine/input/PointerRouter.h"
#include "engine/platform/Window.h"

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
    }
    return true;
}

void DesktopFrameSource::ApplyScreenSleep(const engine::Engine& engine) {
    int want = engine.screenNeverSleeps ? 1 : 0;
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
    if (!drain()) return -1.0f;
    bool waited = false;
    while (_window.Events().Paused()) {
        SDL_WaitEventTimeout(nullptr, 100);
        if (!drain()) return -1.0f;
        waited = true;
    }
    ApplyScreenSleep(engine);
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
    if (_nextDt <= 0.0f) _nextDt = 1.0f / 1000.0f;
}

}  // namespace app
