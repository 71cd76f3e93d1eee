#pragma once
#include "engine/audio/IAudioBackend.h"

namespace engine {

// Makes ResourceLoader decode audio clip files (".wav", ".ogg") through backend, so a load of
// "Sound/Merge" yields an AudioClip that backend can play. The backend must outlive the loader's
// use of it; call again after ResourceLoader::Reset().
void InstallAudioClipDecoder(IAudioBackend& backend);

}  // namespace engine
