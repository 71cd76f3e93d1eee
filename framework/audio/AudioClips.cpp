#include "framework/audio/AudioClips.h"

#include <map>
#include <string>

#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceLoader.h"
#include "framework/audio/AudioDevice.h"

namespace framework {

namespace {
struct Cache {
    int generation = 0;
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, engine::AudioClipPtr, std::less<>> clips;
};
Cache& TheCache() {
    static Cache c;
    return c;
}
}  // namespace

engine::AudioClipPtr AudioClips::Load(std::string_view path) {
    Cache& c = TheCache();
    if (c.generation != AudioDevice::Generation()) {
        c.clips.clear();
        c.generation = AudioDevice::Generation();
    }
    if (auto it = c.clips.find(path); it != c.clips.end()) return it->second;
    auto file = engine::ResourceLoader::FindFile(path, engine::ResourceKind::AudioClip);
    if (!file) {
        engine::Log::Warning("AudioClips: no sound \"" + std::string(path) + "\"");
        return nullptr;
    }
    engine::AudioClipPtr clip = AudioDevice::Backend().LoadClip(*file);
    if (!clip) return nullptr;
    clip->path = std::string(path);
    // Only successes are stored, so a missing or undecodable file is tried again on each call.
    c.clips.emplace(std::string(path), clip);
    return clip;
}

void AudioClips::Reset() {
    TheCache() = Cache{};
}

namespace {
const engine::ProcessState::Registration g_processReset("framework::AudioClips", &AudioClips::Reset);
}

}  // namespace framework
