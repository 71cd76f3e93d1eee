#pragma once

namespace framework {

// Registers the audio template behaviours: "AudioSource", "Music", "Sound", "MyButton",
// "AutoAudioBtn", "MusicButton", "AudioPlayer", "AudioManager", "ButtonSound", "OtherSound".
// Call once at start-up and after Templates::Reset.
class AudioComponents {
public:
    static void Register();
};

}  // namespace framework
