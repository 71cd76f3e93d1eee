#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

AudioClipPtr NullAudioBackend::LoadClip(const std::string& file) {
    std::error_code ec;
    // The error code overload reports failure as false instead of throwing; a directory is refused
    // as well.
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Warning("audio clip " + file + " cannot be loaded: no such file");
        return nullptr;
    }
    // Nothing is decoded, so the clip's length keeps its default of 0.
    auto clip = std::make_shared<AudioClip>();
    clip->file = file;
    clip->name = std::filesystem::path(file).stem().string();
    return clip;
}

// Ids count up from 0 in opening order, with no upper limit here.
AudioChannelId NullAudioBackend::OpenChannel(const std::string& name) {
    _channels.push_back(Channel{name, nullptr, false, false, 1.0f, false});
    return AudioChannelId(_channels.size() - 1);
}

const NullAudioBackend::Channel* NullAudioBackend::Find(AudioChannelId id) const {
    return id >= 0 && size_t(id) < _channels.size() ? &_channels[size_t(id)] : nullptr;
}

NullAudioBackend::Channel* NullAudioBackend::Find(AudioChannelId id) {
    return id >= 0 && size_t(id) < _channels.size() ? &_channels[size_t(id)] : nullptr;
}

void NullAudioBackend::Play(AudioChannelId channel, const AudioClipPtr& clip, bool loop) {
    Channel* c = Find(channel);
    if (!c || !clip) return;
    c->clip = clip;
    c->playing = true;
    c->paused = false;
    Add({AudioRecord::Action::Play, c->name, clip->name, c->volume, loop, c->muted});
}

void NullAudioBackend::PlayOneShot(AudioChannelId channel, const AudioClipPtr& clip, float volumeScale) {
    Channel* c = Find(channel);
    if (!c || !clip) return;
    Add({AudioRecord::Action::PlayOneShot, c->name, clip->name, volumeScale, false, c->muted});
}

void NullAudioBackend::Stop(AudioChannelId channel) {
    Channel* c = Find(channel);
    if (!c) return;
    c->playing = false;
    c->paused = false;
    Add({AudioRecord::Action::Stop, c->name, {}, 0.0f, false, c->muted});
}

void NullAudioBackend::Pause(AudioChannelId channel) {
    Channel* c = Find(channel);
    if (!c) return;
    c->paused = true;
    Add({AudioRecord::Action::Pause, c->name, {}, 0.0f, false, c->muted});
}

void NullAudioBackend::Resume(AudioChannelId channel) {
    Channel* c = Find(channel);
    if (!c) return;
    c->paused = false;
    Add({AudioRecord::Action::Resume, c->name, {}, 0.0f, false, c->muted});
}

void NullAudioBackend::SetVolume(AudioChannelId channel, float volume) {
    Channel* c = Find(channel);
    if (!c) return;
    c->volume = std::clamp(volume, 0.0f, 1.0f);
    Add({AudioRecord::Action::SetVolume, c->name, {}, c->volume, false, c->muted});
}

float NullAudioBackend::Volume(AudioChannelId channel) const {
    const Channel* c = Find(channel);
    return c ? c->volume : 0.0f;
}

void NullAudioBackend::SetMuted(AudioChannelId channel, bool muted) {
    Channel* c = Find(channel);
    if (!c) return;
    c->muted = muted;
    Add({AudioRecord::Action::SetMuted, c->name, {}, muted ? 1.0f : 0.0f, false, muted});
}

bool NullAudioBackend::Muted(AudioChannelId channel) const {
    const Channel* c = Find(channel);
    return c && c->muted;
}

bool NullAudioBackend::IsPlaying(AudioChannelId channel) const {
    const Channel* c = Find(channel);
    return c && c->playing;
}

AudioClipPtr NullAudioBackend::Clip(AudioChannelId channel) const {
    const Channel* c = Find(channel);
    return c ? c->clip : nullptr;
}

void NullAudioBackend::Add(AudioRecord record) {
    if (!_recording) return;
    if (_records.size() >= MAX_RECORDS) {
        ++_dropped;
        return;
    }
    _records.push_back(std::move(record));
}

std::vector<AudioRecord> NullAudioBackend::TakeRecords() {
    std::vector<AudioRecord> out;
    out.swap(_records);
    _dropped = 0;
    return out;
}

std::vector<std::string> NullAudioBackend::PlayedClips() const {
    std::vector<std::string> out;
    for (const auto& r : _records) {
        if (r.action == AudioRecord::Action::Play || r.action == AudioRecord::Action::PlayOneShot)
            out.push_back(r.clip);
    }
    return out;
}

}  // namespace engine
