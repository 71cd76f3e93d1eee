#pragma once
#include <cstdint>

namespace engine {

// A seedable pseudo-random generator (xoshiro128**). Same seed, same sequence on every platform.
// The static functions use one process-wide generator, reset by Engine::ResetStatics.
class Random {
public:
    static constexpr uint32_t DEFAULT_SEED = 0x5EED1234u;

    explicit Random(uint32_t seed = DEFAULT_SEED) { Seed(seed); }
    void Seed(uint32_t seed);
    // 32 uniform bits.
    uint32_t NextUInt();
    // Uniform in [min, max], both ends included (arguments in either order).
    float NextRange(float min, float max);
    // Uniform in [min, max), upper end excluded; returns min when max <= min.
    int NextRange(int min, int max);
    // Uniform in [0, 1], both ends included.
    float NextValue() { return NextRange(0.0f, 1.0f); }

    // Maps 32 random bits onto [min, max]: all-zero bits give min, all-one bits give max.
    static float MapToRange(uint32_t bits, float min, float max);

    // The process-wide generator.
    static Random& Shared();
    static void InitState(uint32_t seed) { Shared().Seed(seed); }
    static float Range(float min, float max) { return Shared().NextRange(min, max); }
    static int Range(int min, int max) { return Shared().NextRange(min, max); }
    static float value() { return Shared().NextValue(); }

private:
    uint32_t _s[4];
};

}  // namespace engine
