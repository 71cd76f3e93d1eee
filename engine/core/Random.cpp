/*
 * Produces repeatable pseudo-random numbers from four 32-bit state words. Seed fills the words
 * through SplitMix, NextUInt scrambles one word into a result and advances the state, and both
 * NextRange overloads turn such draws into a float or an int. Each draw changes the state, so the
 * order of calls decides the values.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
uint32_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}
}  // namespace

void Random::Seed(uint32_t seed) {
    uint64_t x = seed;
    for (auto& s : _s) s = SplitMix(x);
    // From an all-zero state the shifts and XORs would yield zero forever.
    if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

uint32_t Random::NextUInt() {
    uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

float Random::NextRange(float min, float max) {
    return MapToRange(NextUInt(), min, max);
}

float Random::MapToRange(uint32_t bits, float min, float max) {
    // 24 bits over 2^24 - 1 steps: 0 and 2^24 - 1 map exactly onto both ends.
    constexpr uint32_t STEPS = (1u << 24) - 1;
    double u = static_cast<double>(bits >> 8) / STEPS;
    float v = static_cast<float>(min + (static_cast<double>(max) - min) * u);
    // Rounding to float can overshoot an end, so the result is clamped; ordering the ends first
    // covers min > max.
    float lo = min < max ? min : max, hi = min < max ? max : min;
    return v < lo ? lo : (v > hi ? hi : v);
}

int Random::NextRange(int min, int max) {
    if (max <= min) return min;
    // Computed in 64 bits because max - min can exceed an int. For 0 to 6 the limit is 4294967292,
    // so the top four draws are redrawn.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do r = NextUInt();
    while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

}  // namespace engine
