// The engine's pseudo-random generator: Mersenne Twister MT19937 (32-bit)
// with the reference seeding, tempering and 53-bit doubles.
#pragma once

#include <cstdint>

class TRandom {
public:
    static constexpr int kStateSize = 624;

    // Seeded by array with the engine's default words, so every
    // default-constructed generator gives the same sequence.
    TRandom();

    // The reference single-word initialisation.
    void Seed(uint32_t seed);
    // The reference array initialisation (not std::seed_seq's).
    void SeedByArray(const uint32_t* key, int length);

    uint32_t NextUInt32();
    // [0, 1) with 53 random bits, from two draws.
    double NextDouble();
    // Uniform in [min, max], both ends included.
    int Range(int min, int max);

private:
    void Regenerate();

    uint32_t mState[kStateSize];
    int mIndex = kStateSize;
};
