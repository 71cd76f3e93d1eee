#include "engine/platform/Display.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace engine {

DisplayStatus ProbeDisplay() {
    DisplayStatus status;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        status.detail = SDL_GetError();
        if (status.detail.empty()) status.detail = "the video subsystem cannot start";
        return status;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if (name == "dummy" || name == "offscreen" || name == "evdev") {
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // An explicitly requested driver is checked first, since that request explains the missing
        // window better than unset display variables.
        if (asked && name == asked) {
            status.detail = "SDL_VIDEODRIVER=" + name + " shows no window";
        } else if ((!x11 || !*x11) && (!wayland || !*wayland)) {
            status.detail = "no display server: DISPLAY and WAYLAND_DISPLAY are not set";
        } else {
            status.detail = "only the video driver \"" + name + "\" started, which shows no window";
        }
    } else if (SDL_GetNumVideoDisplays() < 1) {
        status.detail = "no display is connected";
    } else {
        status.available = true;
        status.detail = name;
        return status;
    }
    // Reached only after a successful start, so this balances the SDL_InitSubSystem call above.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return status;
}

std::string NoDisplayMessage(const DisplayStatus& status) {
    return "No display available (" + status.detail +
           "); run with --headless --script FILE to play without a window.";
}

}  // namespace engine
