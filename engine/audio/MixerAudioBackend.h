#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace engine {

// Sound through SDL2_mixer: clips decoded fully into memory (WAV, OGG), each channel's current
// clip on a mixer channel of its own, one-shots on a shared pool of mixer channels.
class MixerAudioBackend : public IAudioBackend {
public:
    // Opens the audio device; null (after a warning) when there is none. The game then uses the
    // null backend and stays silent.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;

    AudioClipPtr LoadClip(const std::string& file) override;
    AudioChannelId OpenChannel(const std::string& name) override;
    void Play(AudioChannelId channel, const AudioClipPtr& clip, bool loop) override;
    void PlayOneShot(AudioChannelId channel, const AudioClipPtr& clip, float volumeScale = 1.0f) override;
    void Stop(AudioChannelId channel) override;
    void Pause(AudioChannelId channel) override;
    void Resume(AudioChannelId channel) override;
    void SetVolume(AudioChannelId channel, float volume) override;
    float Volume(AudioChannelId channel) const override;
    void SetMuted(AudioChannelId channel, bool muted) override;
    bool Muted(AudioChannelId channel) const override;
    bool IsPlaying(AudioChannelId channel) const override;
    AudioClipPtr Clip(AudioChannelId channel) const override;

    // Mixer channels available for one-shots across all channels.
    static constexpr int ONE_SHOT_VOICES = 24;

private:
    MixerAudioBackend() = default;
    struct Channel;
    struct Voice;
    Channel* Find(AudioChannelId id);
    const Channel* Find(AudioChannelId id) const;
    void ApplyVolume(AudioChannelId id);
    std::vector<std::unique_ptr<Channel>> _channels;
    std::vector<Voice> _voices;
};

}  // namespace engine
