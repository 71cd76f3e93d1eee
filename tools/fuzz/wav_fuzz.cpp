// libFuzzer target for the sound loader: the input as a ".wav" file decoded by the SDL_mixer
// backend on SDL's dummy audio driver. A file either loads as a clip of finite, non-negative length
// or gives null.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/audio/MixerAudioBackend.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {
std::unique_ptr<engine::MixerAudioBackend> g_backend;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_backend = engine::MixerAudioBackend::Open();
    if (!g_backend) fuzz::Fail();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::ScratchDir() / "clip.wav";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    engine::AudioClipPtr clip = g_backend->LoadClip(file.string());
    if (clip && !(std::isfinite(clip->length) && clip->length >= 0)) fuzz::Fail();
    return 0;
}
