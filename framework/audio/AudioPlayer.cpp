/*
 * Plays clips on an AudioSource at a volume kept in PlayerPrefs under saveKey. Awake finds or adds
 * the source and restores the volume, so until then Play does nothing.
 */
#include "framework/audio/AudioPlayer.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/audio/AudioClips.h"

namespace framework {

void AudioPlayer::DeclareFields(engine::FieldBinder& b) {
    b.Value("saveKey", saveKey);
    b.Value("defalutVol", defalutVol);
}

void AudioPlayer::Awake() {
    _source = GetComponent<AudioSource>();
    if (!_source) _source = node()->AddComponent<AudioSource>();
    _vol = engine::PlayerPrefs::GetFloat(saveKey, defalutVol);
    // The stored volume is what the player plays at from the start, not only after the next write.
    _source->SetVolume(_vol);
}

void AudioPlayer::SetVol(float vol) {
    _vol = vol;
    if (_source) {
        _source->SetVolume(vol);
        // Raising the volume later does not restart what was stopped; Play has to be called again.
        if (vol == 0.0f) _source->Stop();
    }
    engine::PlayerPrefs::SetFloat(saveKey, vol);
}

void AudioPlayer::Play(std::string_view clipPath) {
    engine::AudioClipPtr clip = AudioClips::Load(clipPath);
    if (!clip) {
        engine::Log::Error("AudioPlayer: cannot play \"" + std::string(clipPath) + "\"");
        return;
    }
    Play(clip);
}

void AudioPlayer::Play(const engine::AudioClipPtr& clip) {
    // A null clip throws here, while the path overload logs a missing sound and returns.
    if (!clip) throw std::invalid_argument("clip");
    if (_vol <= 0.0f || !_source) return;
    // A looping source swaps its clip for the new one; otherwise the sound is a one-shot and the
    // source's clip is left alone.
    if (_source->loop) {
        _source->clip = clip;
        _source->Play();
    } else {
        _source->PlayOneShot(clip);
    }
}

}  // namespace framework
