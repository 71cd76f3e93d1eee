#pragma once
#include "engine/Engine.h"
#include "engine/platform/FramePacer.h"

namespace engine {
class Window;
struct PlatformEvent;
}  // namespace engine

namespace app {

class GameApp;

// Frames for the window program: each frame drains the window's events into the game (pointer to
// the engine's router, Escape as the back key, F11 as fullscreen, focus loss and minimising as
// pause, closing as quit), and after the frame draws it into the window and waits for the engine's
// target frame rate. While paused it waits for events without running frames, so game time stands
// still. The screen saver is held off only while the game asks for it and its window has focus.
class DesktopFrameSource : public engine::IFrameSource {
public:
    DesktopFrameSource(GameApp& app, engine::Window& window);

    float BeginFrame(engine::Engine& engine) override;
    void EndFrame(engine::Engine& engine) override;

    // Hands one platform event to the game; false when it asks the loop to stop.
    bool Deliver(const engine::PlatformEvent& event);

private:
    // Holds the screen saver off while the engine asks the screen never to sleep and the window has
    // focus (the game is not paused); lets it run otherwise.
    void ApplyScreenSleep(const engine::Engine& engine);
    // Starts the input method while a field has focus and stops it otherwise.
    void FollowTextInput();
    GameApp& _app;
    engine::Window& _window;
    engine::FramePacer _pacer;
    float _nextDt = 1.0f / 60.0f;
    bool _stop = false;
    int _sleepSetting = -1;
    // The field the input method was started for (compared only, never followed).
    const void* _textInputFor = reinterpret_cast<const void*>(1);
};

}  // namespace app
