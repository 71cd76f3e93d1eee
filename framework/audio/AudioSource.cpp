#include "framework/audio/AudioSource.h"

#include <algorithm>

#include "framework/audio/AudioClips.h"
#include "framework/audio/AudioDevice.h"

namespace framework {

void AudioSource::DeclareFields(engine::FieldBinder& b) {
    b.Value("channelName", channelName);
    b.Value("loop", loop);
    std::string path;
    b.Value("clip", path);
    if (!path.empty()) clip = AudioClips::Load(path);
    float v = _volume;
    b.Value("volume", v);
    _volume = std::clamp(v, 0.0f, 1.0f);
    b.Value("mute", _mute);
}

engine::AudioChannelId AudioSource::Channel() {
    if (_id < 0 || _generation != AudioDevice::Generation()) {
        _backend = &AudioDevice::Backend();
        _generation = AudioDevice::Generation();
        _id = _backend->OpenChannel(channelName);
        _backend->SetVolume(_id, _volume);
        _backend->SetMuted(_id, _mute);
    }
    return _id;
}

void AudioSource::Play() {
    if (!clip) return;
    engine::AudioChannelId id = Channel();
    _backend->Play(id, clip, loop);
}

void AudioSource::PlayOneShot(const engine::AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    engine::AudioChannelId id = Channel();
    _backend->PlayOneShot(id, oneShot, volumeScale);
}

void AudioSource::Stop() {
    engine::AudioChannelId id = Channel();
    _backend->Stop(id);
}

void AudioSource::Pause() {
    engine::AudioChannelId id = Channel();
    _backend->Pause(id);
}

void AudioSource::UnPause() {
    engine::AudioChannelId id = Channel();
    _backend->Resume(id);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    engine::AudioChannelId id = Channel();
    _backend->SetVolume(id, _volume);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    engine::AudioChannelId id = Channel();
    _backend->SetMuted(id, _mute);
}

bool AudioSource::isPlaying() {
    engine::AudioChannelId id = Channel();
    return _backend->IsPlaying(id);
}

void AudioSource::OnDestroy() {
    // Only a channel opened on the backend still installed is stopped.
    if (_id >= 0 && _generation == AudioDevice::Generation()) _backend->Stop(_id);
}

}  // namespace framework
