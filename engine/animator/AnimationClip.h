#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {

// What one track of a clip drives on its target node.
enum class AnimProperty { Position, Scale, Rotation, Alpha, Color, Sprite };

// One key of a track: a time in seconds and a value of up to four channels (x,y,z or r,g,b,a;
// alpha and rotation use channel 0). Sprite keys name a sprite path instead.
struct AnimKey {
    float time = 0.0f;
    float v[4] = {0, 0, 0, 0};
    std::string sprite;
};

// A property of one node (path relative to the animator's node, "" for that node) over time.
// Keys are kept sorted by time; numeric channels interpolate linearly, sprites step.
struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    std::vector<AnimKey> keys;

    // The channel values at time t (held before the first and after the last key).
    void Sample(float t, float out[4]) const;
    // The sprite shown at time t: the last key at or before t (the first key before it).
    const std::string& SpriteAt(float t) const;
};

// A small keyframed animation: tracks over [0, Length()].
struct AnimationClip {
    std::string name;
    std::vector<AnimTrack> tracks;
    // Explicit length in seconds; when 0 the clip lasts until its last key.
    float length = 0.0f;

    // Seconds the clip lasts: `length` when set, else the latest key time over all tracks.
    float Length() const;
    // Sorts every track's keys by time (stable, so equal times keep their order).
    void SortKeys();
};

// Parses a property name ("position", "scale", "rotation", "alpha", "color", "sprite").
bool ParseAnimProperty(const std::string& name, AnimProperty& out);

}  // namespace engine
