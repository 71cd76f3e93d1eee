// The window program's frames hold the screen saver off only while the game asks for it and the
// window has focus.
#include "app/DesktopFrameSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameApp.h"
#include "engine/Engine.h"
#include "engine/platform/Window.h"
#include "tests/support/TempDir.h"

namespace {

void PushWindowEvent(engine::Window& window, Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    e.window.windowID = SDL_GetWindowID(window.Handle());
    SDL_PushEvent(&e);
}

TEST(DesktopFrameSource, TheScreenSaverIsHeldOffOnlyWhileTheGameAsksAndTheWindowHasFocus) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testsupport::TempDir dir;
    app::GameSettings settings;
    settings.dataDir = dir.Path();
    app::GameApp game(settings);
    std::unique_ptr<engine::Window> window = engine::Window::Open("test", &game.Fonts());
    if (!window) GTEST_SKIP() << "SDL cannot open a window with the dummy driver";
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    engine::Engine& engine = game.Engine();
    app::DesktopFrameSource frames(game, *window);
    SDL_EnableScreenSaver();
    // The dummy driver's window starts without focus: give it, or the first frame waits for it.
    PushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_GAINED);

    engine.screenNeverSleeps = false;
    EXPECT_GT(frames.BeginFrame(engine), 0.0f);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "the game did not ask";
    engine.screenNeverSleeps = true;
    EXPECT_GT(frames.BeginFrame(engine), 0.0f);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "asked, with focus";

    // Focus goes, then the window closes while the game waits for it to come back.
    PushWindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_LT(frames.BeginFrame(engine), 0.0f);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "held off without focus";
}

}  // namespace
