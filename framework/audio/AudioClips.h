#pragma once
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace framework {

// Audio clips by resource path ("Sounds/Merge"): the patched file first, then the packaged one,
// decoded by the current audio backend and shared while it stays installed.
class AudioClips {
public:
    // The clip, or null after a warning when no sound file answers the path or it cannot be decoded.
    static engine::AudioClipPtr Load(std::string_view path);
    // Forgets shared clips.
    static void Reset();
};

}  // namespace framework
