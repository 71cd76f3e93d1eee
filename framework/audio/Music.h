#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/template/FieldBinder.h"
#include "engine/time/Routine.h"
#include "framework/audio/AudioSource.h"

namespace framework {

// The background music player (Music::Ins): one track at a time on its music channel, switched
// with a fade-out of 0.2 volume every 0.1 s of game time. The on/off switch is stored under
// "music_enabled".
class Music : public engine::Singleton<Music> {
public:
    enum class Type { None = 0, MainMusic = 1, SpeedX2 = 2 };
    static constexpr const char* KEY = "music_enabled";

    // The music channel; the AudioSource on this object (made when missing) unless set.
    engine::Ref<AudioSource> audioSource;
    // Tracks by Type value; index 0 is never played.
    std::vector<engine::AudioClipPtr> musicClips;
    // The track last asked for.
    Type currentType = Type::None;

    // On when the stored integer is 1; on when nothing is stored.
    static bool IsEnabled();
    static bool IsMuted() { return !IsEnabled(); }
    // Stores the switch; with updateMusic the live player applies it (UpdateSetting).
    static void SetEnabled(bool enabled, bool updateMusic);

    // Enabled: Play(currentType); disabled: stops the channel. Nothing without a channel.
    void UpdateSetting();
    // Switches to a track: nothing for None, or for the track already playing while no switch to
    // another track is under way; otherwise starts the switch routine. A request during a fade
    // starts a second routine and the earlier one stops at its next step, so the later request
    // always sets the final track.
    void Play(Type type);
    void Play() { Play(currentType); }
    void Stop();
    // The switch routine: fade out while the volume is at least 0.1, stop, load the track, start it
    // only when music is enabled, volume back to 1.
    engine::Routine PlayNewMusic(Type type);

    // "musicClips": sound resource paths by Type value.
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    int _request = 0;            // the number of the latest switch routine
    Type _pending = Type::None;  // the track the running switch goes to; None when idle
};

}  // namespace framework
