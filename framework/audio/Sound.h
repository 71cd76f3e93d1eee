#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/template/FieldBinder.h"
#include "framework/audio/AudioSource.h"

namespace framework {

// The effects player (Sound::Ins): one-shots on the effects channel and a looping channel. While
// sounds are off both channels are muted, so effects play silently. The switch is stored under
// "sound_enabled".
class Sound : public engine::Singleton<Sound> {
public:
    enum class Button { Default = 0 };
    enum class Others {
        Goal = 0,
        Merge = 1,
        Return = 2,
        Start = 3,
        Unswap = 4,
        Buy = 5,
        MergeNew = 6,
        LevelUp = 7,
        Run = 8
    };
    static constexpr const char* KEY = "sound_enabled";

    // The effects channel and the looping channel (made on this object when not set).
    engine::Ref<AudioSource> audioSource;
    engine::Ref<AudioSource> loopAudioSource;
    std::vector<engine::AudioClipPtr> buttonClips;
    std::vector<engine::AudioClipPtr> otherClips;

    // The stored switch (GetBool, on when absent).
    static bool IsEnabled();
    static bool IsMuted() { return !IsEnabled(); }
    // Stores the switch and lets the live player apply it.
    static void SetEnabled(bool enabled);

    // Mutes both channels when sounds are off, unmutes them when on.
    void UpdateSetting();
    // One-shot of a clip on the effects channel.
    void Play(const engine::AudioClipPtr& clip);
    // Starts another channel, only when sounds are on.
    void Play(AudioSource* source);
    void PlayButton(Button type = Button::Default);
    // Sets the effects channel's volume, then a one-shot of the effect.
    void Play(Others type, float volume = 1.0f);
    // Sets the looping channel's volume, then a one-shot of the effect on it.
    void PlayLooping(Others type, float volume = 1.0f);
    void StopLooping();
    // Around a video advertisement: pause / resume the looping channel (music is left alone).
    void ADStart();
    void ADFinish();

    // "buttonClips", "otherClips": sound resource paths by enum value.
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::AudioClipPtr Other(Others type) const;
};

}  // namespace framework
