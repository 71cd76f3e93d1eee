#include "framework/audio/AudioDevice.h"

#include <memory>

#include "engine/ProcessState.h"
#include "engine/audio/NullAudioBackend.h"

namespace framework {

namespace {
std::unique_ptr<engine::NullAudioBackend> g_null;
engine::IAudioBackend* g_installed = nullptr;
int g_generation = 1;
}  // namespace

void AudioDevice::Install(engine::IAudioBackend* backend) {
    g_installed = backend;
    // Counts up even when the same backend is installed again.
    ++g_generation;
}

engine::IAudioBackend& AudioDevice::Backend() {
    if (g_installed) return *g_installed;
    if (!g_null) g_null = std::make_unique<engine::NullAudioBackend>();
    return *g_null;
}

int AudioDevice::Generation() {
    return g_generation;
}

void AudioDevice::Reset() {
    g_installed = nullptr;
    // References obtained earlier from the built-in backend end here.
    g_null.reset();
    ++g_generation;
}

namespace {
const engine::ProcessState::Registration g_processReset("framework::AudioDevice", &AudioDevice::Reset);
}

}  // namespace framework
