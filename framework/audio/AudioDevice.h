#pragma once
#include "engine/audio/IAudioBackend.h"

namespace framework {

// The audio backend the framework's players use. Until the application installs one (the
// SDL2_mixer backend on the desktop), a NullAudioBackend owned here plays and records nothing.
// Process-wide, main thread only.
class AudioDevice {
public:
    // Uses backend (not owned; null returns to the built-in null backend). Channels opened on the
    // previous backend are reopened on first use.
    static void Install(engine::IAudioBackend* backend);
    static engine::IAudioBackend& Backend();
    // Changes each time the backend changes, so holders of channel ids know to reopen them.
    static int Generation();
    // The built-in null backend and a fresh generation.
    static void Reset();
};

}  // namespace framework
