#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/core/Component.h"
#include "engine/template/FieldBinder.h"

namespace framework {

// A playback channel on a scene object: one current clip (Play), one-shots over it, a volume and a
// mute switch. The channel is opened on the installed backend at first use and reopened when the
// backend changes (volume and mute carry over). It stops when its object is destroyed.
class AudioSource : public engine::Component {
public:
    // The backend channel's name ("music", "effects", "loop" ...), for recordings and log lines.
    std::string channelName = "source";
    // What Play starts.
    engine::AudioClipPtr clip;
    // Whether Play repeats the clip.
    bool loop = false;

    // Starts clip from its beginning (nothing without a clip).
    void Play();
    void PlayOneShot(const engine::AudioClipPtr& oneShot, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    // Volume in [0, 1] (clamped).
    float volume() const { return _volume; }
    void SetVolume(float volume);
    // A muted channel plays silently.
    bool mute() const { return _mute; }
    void SetMute(bool mute);
    // True while the clip started by Play sounds (paused counts).
    bool isPlaying();

    // The backend channel, opened now when needed.
    engine::AudioChannelId Channel();

    void DeclareFields(engine::FieldBinder& b);

protected:
    void OnDestroy() override;

private:
    engine::IAudioBackend* _backend = nullptr;
    int _generation = 0;
    engine::AudioChannelId _id = -1;
    float _volume = 1.0f;
    bool _mute = false;
};

}  // namespace framework
