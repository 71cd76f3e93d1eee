#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/template/FieldBinder.h"
#include "framework/audio/AudioPlayer.h"

namespace framework {

// Three stand-alone players (music, effects, voice) and a list of music tracks
// (AudioManager::Ins). Nothing in the game calls it at present.
class AudioManager : public engine::Singleton<AudioManager> {
public:
    engine::Ref<AudioPlayer> MusicPlayer;
    engine::Ref<AudioPlayer> SfxPlayer;
    engine::Ref<AudioPlayer> VoicePlayer;
    // Track resource paths.
    std::vector<std::string> MusicList;
    // Whether the music player was at full volume when a video started.
    bool musicIsOn = false;

    // Plays a uniformly chosen track of MusicList on MusicPlayer (engine Random).
    void PlayRandomMusic();
    // Before a video: remembers whether music was at full volume and then pauses it.
    void VideoPlayStart();
    // After a cancelled video: starts the music again when it was on.
    void VideoPlayCancel();

    void DeclareFields(engine::FieldBinder& b);
};

}  // namespace framework
