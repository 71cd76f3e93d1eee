#include "framework/audio/Sound.h"

#include <string>

#include "engine/core/Log.h"
#include "framework/audio/AudioClips.h"
#include "framework/audio/AudioPrefs.h"

namespace framework {

namespace {
void LoadList(engine::FieldBinder& b, const char* field, std::vector<engine::AudioClipPtr>& out) {
    std::vector<std::string> paths;
    b.Value(field, paths);
    if (!b.Has(field)) return;
    out.clear();
    for (const auto& p : paths) out.push_back(p.empty() ? nullptr : AudioClips::Load(p));
}
}  // namespace

void Sound::DeclareFields(engine::FieldBinder& b) {
    b.Bind("audioSource", audioSource);
    b.Bind("loopAudioSource", loopAudioSource);
    LoadList(b, "buttonClips", buttonClips);
    LoadList(b, "otherClips", otherClips);
}

void Sound::Awake() {
    if (!audioSource) {
        audioSource = node()->AddComponent<AudioSource>();
        audioSource->channelName = "effects";
    }
    if (!loopAudioSource) {
        loopAudioSource = node()->AddComponent<AudioSource>();
        loopAudioSource->channelName = "loop";
    }
    // Applied at creation too, so nothing sounds before the first Start while sounds are off.
    UpdateSetting();
}

void Sound::Start() {
    UpdateSetting();
}

bool Sound::IsEnabled() {
    return AudioPrefs::Store().GetBool(KEY, true);
}

void Sound::SetEnabled(bool enabled) {
    AudioPrefs::Store().SetBool(KEY, enabled);
    if (Ins) Ins->UpdateSetting();
}

void Sound::UpdateSetting() {
    const bool muted = !IsEnabled();
    if (audioSource) audioSource->SetMute(muted);
    if (loopAudioSource) loopAudioSource->SetMute(muted);
}

void Sound::Play(const engine::AudioClipPtr& clip) {
    if (audioSource) audioSource->PlayOneShot(clip);
}

void Sound::Play(AudioSource* source) {
    if (source && IsEnabled()) source->Play();
}

void Sound::PlayButton(Button type) {
    const size_t index = static_cast<size_t>(type);
    if (index >= buttonClips.size()) {
        engine::Log::Warning("Sound: no button clip " + std::to_string(index));
        return;
    }
    Play(buttonClips[index]);
}

engine::AudioClipPtr Sound::Other(Others type) const {
    const size_t index = static_cast<size_t>(type);
    if (index < otherClips.size()) return otherClips[index];
    engine::Log::Warning("Sound: no effect clip " + std::to_string(index));
    return nullptr;
}

void Sound::Play(Others type, float volume) {
    if (!audioSource) return;
    audioSource->SetVolume(volume);
    audioSource->PlayOneShot(Other(type));
}

void Sound::PlayLooping(Others type, float volume) {
    if (!loopAudioSource) return;
    loopAudioSource->SetVolume(volume);
    loopAudioSource->PlayOneShot(Other(type));
}

void Sound::StopLooping() {
    if (loopAudioSource) loopAudioSource->Stop();
}

void Sound::ADStart() {
    if (loopAudioSource) loopAudioSource->Pause();
}

void Sound::ADFinish() {
    if (loopAudioSource) loopAudioSource->UnPause();
}

}  // namespace framework
