#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/template/FieldBinder.h"

namespace framework {

// Holds effect clips set in the scene ("audioClips": sound resource paths); no behaviour.
class OtherSound : public engine::Component {
public:
    std::vector<engine::AudioClipPtr> audioClips;
    void DeclareFields(engine::FieldBinder& b);
};

}  // namespace framework
