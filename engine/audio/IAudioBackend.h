#pragma once
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// A playback channel ("audio source"): one current clip played with Play, any number of one-shots
// layered on it, one volume and one mute switch applying to both.
using AudioChannelId = int;

// Sound output. The framework's Music and Sound players sit on top: a music channel, an effects
// channel and a looping channel are plain channels opened here. Every call on an unknown channel
// or with a null clip does nothing. Main thread only.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    // Decodes a sound file (WAV, OGG); null (after a warning) when unreadable.
    virtual AudioClipPtr LoadClip(const std::string& file) = 0;
    // Opens a channel named for log lines and recordings ("music", "effects", "loop").
    virtual AudioChannelId OpenChannel(const std::string& name) = 0;

    // Replaces the channel's current clip and starts it from the beginning; loop repeats it.
    virtual void Play(AudioChannelId channel, const AudioClipPtr& clip, bool loop) = 0;
    // Plays clip once over whatever the channel plays, at the channel volume times volumeScale.
    virtual void PlayOneShot(AudioChannelId channel, const AudioClipPtr& clip, float volumeScale = 1.0f) = 0;
    // Stops the current clip and every one-shot of the channel.
    virtual void Stop(AudioChannelId channel) = 0;
    // Holds / continues everything the channel plays.
    virtual void Pause(AudioChannelId channel) = 0;
    virtual void Resume(AudioChannelId channel) = 0;
    // Volume in [0, 1] (clamped), applied at once to what is playing.
    virtual void SetVolume(AudioChannelId channel, float volume) = 0;
    virtual float Volume(AudioChannelId channel) const = 0;
    // A muted channel keeps playing silently.
    virtual void SetMuted(AudioChannelId channel, bool muted) = 0;
    virtual bool Muted(AudioChannelId channel) const = 0;
    // True while the clip started by Play sounds (paused counts as playing; one-shots do not).
    virtual bool IsPlaying(AudioChannelId channel) const = 0;
    // The clip last given to Play; null before.
    virtual AudioClipPtr Clip(AudioChannelId channel) const = 0;
};

}  // namespace engine
