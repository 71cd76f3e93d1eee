/*
 * Fills three players and a track list from template fields, and pauses or resumes music around a
 * video.
 */
#include "framework/audio/AudioManager.h"

#include "engine/core/Random.h"

namespace framework {

void AudioManager::DeclareFields(engine::FieldBinder& b) {
    b.Bind("MusicPlayer", MusicPlayer);
    b.Bind("SfxPlayer", SfxPlayer);
    b.Bind("VoicePlayer", VoicePlayer);
    b.Value("MusicList", MusicList);
}

void AudioManager::PlayRandomMusic() {
    if (!MusicPlayer || MusicList.empty()) return;
    const int index = engine::Random::Range(0, static_cast<int>(MusicList.size()));
    MusicPlayer->Play(MusicList[static_cast<size_t>(index)]);
}

void AudioManager::VideoPlayStart() {
    if (!MusicPlayer || !MusicPlayer->source()) return;
    // Decided afresh at each start: at volume 0.8 this is false, so the music is not paused and
    // VideoPlayCancel does not restart it.
    musicIsOn = MusicPlayer->Vol() >= 1.0f;
    if (musicIsOn) MusicPlayer->source()->Pause();
}

void AudioManager::VideoPlayCancel() {
    if (!musicIsOn || !MusicPlayer || !MusicPlayer->source()) return;
    MusicPlayer->source()->Play();
}

}  // namespace framework
