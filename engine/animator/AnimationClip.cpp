/*
 * Evaluates keyframed tracks and maps property names to the values that tracks carry. Sample and
 * SpriteAt read one track at a given time, one blending numbers and the other stepping between
 * sprites. Both of them, and Length, rely on keys being in time order, which SortKeys establishes.
 */
#include "engine/animator/AnimationClip.h"

#include <algorithm>

namespace engine {

void AnimTrack::Sample(float t, float out[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = 0.0f;
    if (keys.empty()) return;
    if (t <= keys.front().time) {
        std::copy(keys.front().v, keys.front().v + 4, out);
        return;
    }
    if (t >= keys.back().time) {
        std::copy(keys.back().v, keys.back().v + 4, out);
        return;
    }
    // The early returns leave t strictly between the first and last key times, so hi has a key
    // before it and is not end(). With keys at 1 s and 3 s holding 10 and 20, t = 1.5 gives u =
    // 0.25 and 12.5.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const AnimKey& k) { return time < k.time; });
    const AnimKey& b = *hi;
    const AnimKey& a = *(hi - 1);
    float span = b.time - a.time;
    float u = span > 0.0f ? (t - a.time) / span : 1.0f;
    for (int i = 0; i < 4; ++i) out[i] = a.v[i] + (b.v[i] - a.v[i]) * u;
}

const std::string& AnimTrack::SpriteAt(float t) const {
    static const std::string none;
    if (keys.empty()) return none;
    const AnimKey* shown = &keys.front();
    for (const AnimKey& k : keys) {
        if (k.time > t) break;
        shown = &k;
    }
    return shown->sprite;
}

float AnimationClip::Length() const {
    if (length > 0.0f) return length;
    float end = 0.0f;
    for (const AnimTrack& tr : tracks)
        if (!tr.keys.empty()) end = std::max(end, tr.keys.back().time);
    return end;
}

void AnimationClip::SortKeys() {
    for (AnimTrack& tr : tracks)
        std::stable_sort(tr.keys.begin(), tr.keys.end(),
                         [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
}

// Matching is case-sensitive; on an unknown name out keeps its old value.
bool ParseAnimProperty(const std::string& name, AnimProperty& out) {
    static const std::pair<const char*, AnimProperty> names[] = {
        {"position", AnimProperty::Position}, {"scale", AnimProperty::Scale},
        {"rotation", AnimProperty::Rotation}, {"alpha", AnimProperty::Alpha},
        {"color", AnimProperty::Color},       {"sprite", AnimProperty::Sprite}};
    for (const auto& [n, p] : names)
        if (name == n) {
            out = p;
            return true;
        }
    return false;
}

}  // namespace engine
