#pragma once
#include <memory>
#include <string>

#include "engine/resources/Resource.h"

namespace engine {

// A sound decoded by an audio backend. Backends subclass it with their sample data.
class AudioClip : public Resource {
public:
    static constexpr ResourceKind KIND = ResourceKind::AudioClip;
    AudioClip() { kind = KIND; }
    // The clip's name: the file name without folder and extension ("Merge").
    std::string name;
    // Length in seconds (0 when the backend does not decode).
    float length = 0.0f;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
