#include "engine/platform/Display.h"

#include <SDL.h>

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
        status.detail = "the video driver \"" + name + "\" shows no window";
    } else if (SDL_GetNumVideoDisplays() < 1) {
        status.detail = "no display is connected";
    } else {
        status.available = true;
        status.detail = name;
        return status;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return status;
}

std::string NoDisplayMessage(const DisplayStatus& status) {
    return "No display available (" + status.detail + "); run with --headless --script FILE to play without a window.";
}

}  // namespace engine
