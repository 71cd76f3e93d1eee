#include "engine/platform/Battery.h"

#include <SDL.h>

#include <algorithm>

#include "engine/ProcessState.h"

namespace engine {

namespace {
std::optional<float> g_level;
const ProcessState::Registration g_processReset("engine::Battery", [] { g_level.reset(); });
}  // namespace

float Battery::Level() {
    if (g_level) return std::clamp(*g_level, 0.0f, 1.0f);
    int percent = -1;
    SDL_GetPowerInfo(nullptr, &percent);
    return percent < 0 ? 1.0f : std::clamp(float(percent) / 100.0f, 0.0f, 1.0f);
}

void Battery::SetLevel(std::optional<float> level) {
    g_level = level;
}

}  // namespace engine
