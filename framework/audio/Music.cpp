#include "framework/audio/Music.h"

#include <string>

#include "engine/core/Log.h"
#include "framework/audio/AudioClips.h"
#include "framework/audio/AudioPrefs.h"

namespace framework {

void Music::DeclareFields(engine::FieldBinder& b) {
    b.Bind("audioSource", audioSource);
    std::vector<std::string> paths;
    b.Value("musicClips", paths);
    if (b.Has("musicClips")) {
        musicClips.clear();
        for (const auto& p : paths) musicClips.push_back(p.empty() ? nullptr : AudioClips::Load(p));
    }
}

void Music::Awake() {
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    if (!audioSource) {
        audioSource = node()->AddComponent<AudioSource>();
        audioSource->channelName = "music";
    }
    audioSource->loop = true;
}

void Music::OnDisable() {
    // Deactivating the object ends its routines, so no switch is under way any more.
    if (!node()->activeInHierarchy()) _pending = Type::None;
}

bool Music::IsEnabled() {
    AudioPrefs::IStore& s = AudioPrefs::Store();
    if (!s.HasKey(KEY)) return true;
    return s.GetInt(KEY, 1) == 1;
}

void Music::SetEnabled(bool enabled, bool updateMusic) {
    AudioPrefs::Store().SetBool(KEY, enabled);
    if (updateMusic && Ins) Ins->UpdateSetting();
}

void Music::UpdateSetting() {
    if (!audioSource) return;
    if (IsEnabled())
        Play(currentType);
    else
        audioSource->Stop();
}

void Music::Play(Type type) {
    if (type == Type::None) return;
    if (!audioSource) return;
    if (type == currentType && audioSource->isPlaying() && _pending == Type::None) return;
    StartRoutine(PlayNewMusic(type));
}

void Music::Stop() {
    if (audioSource) audioSource->Stop();
}

engine::Routine Music::PlayNewMusic(Type type) {
    const int me = ++_request;
    _pending = type;
    while (audioSource && audioSource->volume() >= 0.1f) {
        audioSource->SetVolume(audioSource->volume() - 0.2f);
        co_await engine::WaitForSeconds(0.1f);
        // A newer request took over the channel; finishing here would let this older track win.
        if (me != _request) co_return;
    }
    _pending = Type::None;
    if (!audioSource) co_return;
    audioSource->Stop();
    currentType = type;
    const size_t index = static_cast<size_t>(type);
    audioSource->clip = index < musicClips.size() ? musicClips[index] : nullptr;
    if (!audioSource->clip) engine::Log::Warning("Music: no track for type " + std::to_string(index));
    if (IsEnabled()) audioSource->Play();
    audioSource->SetVolume(1.0f);
}

}  // namespace framework
