#pragma once
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/template/FieldBinder.h"
#include "framework/audio/AudioSource.h"

namespace framework {

// A stand-alone player with its own volume, stored in the plain engine preferences under saveKey.
class AudioPlayer : public engine::Component {
public:
    std::string saveKey = "Vol";
    float defalutVol = 1.0f;

    float Vol() const { return _vol; }
    // Sets the channel volume (stopping it at 0) and stores the value under saveKey.
    void SetVol(float vol);
    // Loads the clip by resource path and plays it; a missing clip is an error line.
    void Play(std::string_view clipPath);
    // Plays nothing at volume 0 or below; on a looping channel the clip replaces the current one,
    // otherwise it is a one-shot. A null clip is a programming error (std::invalid_argument "clip").
    void Play(const engine::AudioClipPtr& clip);
    // The channel (the AudioSource on this object).
    AudioSource* source() const { return _source.Get(); }

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;

private:
    float _vol = 1.0f;
    engine::Ref<AudioSource> _source;
};

}  // namespace framework
