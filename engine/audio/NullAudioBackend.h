#pragma once
#include <string>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace engine {

// What a NullAudioBackend was asked to do, in order.
struct AudioRecord {
    enum class Action { Play, PlayOneShot, Stop, Pause, Resume, SetVolume, SetMuted };
    Action action = Action::Play;
    std::string channel;
    // Clip name for Play and PlayOneShot; empty otherwise.
    std::string clip;
    // Volume for SetVolume, volume scale for PlayOneShot, 1/0 for SetMuted.
    float value = 0.0f;
    bool loop = false;
    bool muted = false;
    constexpr bool operator==(const AudioRecord&) const = default;
};

// Plays nothing; keeps channel state like a real backend and, once a reader asks for it with
// SetRecording, records the requests (at most MAX_RECORDS untaken; later ones are counted as
// dropped). Clips are accepted by file name when the file exists (nothing is decoded).
class NullAudioBackend : public IAudioBackend {
public:
    // Records kept before TakeRecords; requests beyond it are dropped and counted.
    static constexpr size_t MAX_RECORDS = 4096;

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

    // Starts (true) or stops keeping records; off when made, so nothing accumulates unread.
    void SetRecording(bool on) { _recording = on; }
    bool Recording() const { return _recording; }
    // Every request recorded since recording began or the last TakeRecords, oldest first.
    const std::vector<AudioRecord>& Records() const { return _records; }
    // Returns and forgets the records and the dropped count.
    std::vector<AudioRecord> TakeRecords();
    // Requests not recorded since the last TakeRecords because MAX_RECORDS were waiting.
    size_t DroppedRecords() const { return _dropped; }
    // Names of clips started (Play and PlayOneShot) in the records, in order; muted channels count.
    std::vector<std::string> PlayedClips() const;

private:
    struct Channel {
        std::string name;
        AudioClipPtr clip;
        bool playing = false;
        bool paused = false;
        float volume = 1.0f;
        bool muted = false;
    };
    const Channel* Find(AudioChannelId id) const;
    Channel* Find(AudioChannelId id);
    void Add(AudioRecord record);
    std::vector<Channel> _channels;
    std::vector<AudioRecord> _records;
    size_t _dropped = 0;
    bool _recording = false;
};

}  // namespace engine
