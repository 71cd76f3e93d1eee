#include "framework/audio/AudioComponents.h"

#include <string>

#include "engine/template/Templates.h"
#include "framework/audio/AudioClips.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/AudioPlayer.h"
#include "framework/audio/AudioSource.h"
#include "framework/audio/AutoAudioBtn.h"
#include "framework/audio/ButtonSound.h"
#include "framework/audio/Music.h"
#include "framework/audio/MusicButton.h"
#include "framework/audio/OtherSound.h"
#include "framework/audio/Sound.h"

namespace framework {

namespace {
void LoadClips(engine::FieldBinder& b, std::vector<engine::AudioClipPtr>& out) {
    std::vector<std::string> paths;
    b.Value("audioClips", paths);
    // Replaces earlier clips, so binding twice does not append a second set.
    out.clear();
    // An empty path or a failed load still adds a null entry, so clip indices keep matching path
    // indices: "a", "", "b" gives three entries with the middle one null. Code that plays from the
    // list must expect nulls.
    for (const auto& p : paths) out.push_back(p.empty() ? nullptr : AudioClips::Load(p));
}
}  // namespace

void ButtonSound::DeclareFields(engine::FieldBinder& b) {
    LoadClips(b, audioClips);
}
void OtherSound::DeclareFields(engine::FieldBinder& b) {
    LoadClips(b, audioClips);
}

void AudioComponents::Register() {
    engine::Templates::RegisterBehaviour<AudioSource>("AudioSource");
    engine::Templates::RegisterBehaviour<Music>("Music");
    engine::Templates::RegisterBehaviour<Sound>("Sound");
    engine::Templates::RegisterBehaviour<MyButton>("MyButton");
    engine::Templates::RegisterBehaviour<AutoAudioBtn>("AutoAudioBtn");
    engine::Templates::RegisterBehaviour<MusicButton>("MusicButton");
    engine::Templates::RegisterBehaviour<AudioPlayer>("AudioPlayer");
    engine::Templates::RegisterBehaviour<AudioManager>("AudioManager");
    engine::Templates::RegisterBehaviour<ButtonSound>("ButtonSound");
    engine::Templates::RegisterBehaviour<OtherSound>("OtherSound");
}

}  // namespace framework
