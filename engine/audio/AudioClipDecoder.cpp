#include "engine/audio/AudioClipDecoder.h"

#include "engine/resources/ResourceLoader.h"

namespace engine {

void InstallAudioClipDecoder(IAudioBackend& backend) {
    IAudioBackend* target = &backend;
    ResourceLoader::SetDecoder(ResourceKind::AudioClip,
                               [target](const std::string& path, const std::string& file) {
                                   AudioClipPtr clip = target->LoadClip(file);
                                   if (clip) clip->path = path;
                                   return ResourcePtr(clip);
                               });
}

}  // namespace engine
