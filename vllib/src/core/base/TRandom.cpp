// MT19937 with the constants of the published reference implementation.
#include "core/base/TRandom.h"

#include "core/base/DebugLog.h"

#include <cmath>

namespace {

// Produces 32-bit random words from a state of 624 words, renewed as a block. Seeding fills the
// state and marks it used up, so the next draw runs Regenerate before tempering a word. NextDouble
// takes two words and Range builds on NextDouble, so adding or removing a call shifts the sequence
// that later callers see.
constexpr int kMiddleWord = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr uint32_t kArraySeed = 19650218u;
constexpr uint32_t kDefaultKey[] = {0xD4C4CF4Bu, 0x3E2019A7u, 0xE6489797u, 0x5746FCB5u};

uint32_t Twist(uint32_t upper, uint32_t lower, uint32_t middle)
{
    uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
    return middle ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
}

uint32_t Temper(uint32_t y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

uint32_t Spread(uint32_t previous)
{
    return previous ^ (previous >> 30);
}

}  // namespace

TRandom::TRandom()
{
    SeedByArray(kDefaultKey, 4);
}

void TRandom::Seed(uint32_t seed)
{
    mState[0] = seed;
    for (int i = 1; i < kStateSize; ++i)
        mState[i] = 1812433253u * Spread(mState[i - 1]) + uint32_t(i);
    // Marks the block as used up, so the first draw regenerates before reading.
    mIndex = kStateSize;
}

void TRandom::SeedByArray(const uint32_t* key, int length)
{
    if (!key || length < 1) {
        DebugLog("TRandom::SeedByArray: empty key, generator left as it was");
        return;
    }
    Seed(kArraySeed);
    int i = 1;
    int j = 0;
    // Runs for the longer of key and state, so each key word is mixed in and each word from 1 on
    // is touched; the shorter one is cycled.
    for (int k = length > kStateSize ? length : kStateSize; k > 0; --k) {
        mState[i] = (mState[i] ^ (Spread(mState[i - 1]) * 1664525u)) + key[j] + uint32_t(j);
        if (++i >= kStateSize) {
            // Word 0 takes the last word's value, so that mState[i - 1] continues the chain when i
            // returns to 1.
            mState[0] = mState[kStateSize - 1];
            i = 1;
        }
        if (++j >= length)
            j = 0;
    }
    for (int k = kStateSize - 1; k > 0; --k) {
        mState[i] = (mState[i] ^ (Spread(mState[i - 1]) * 1566083941u)) - uint32_t(i);
        if (++i >= kStateSize) {
            mState[0] = mState[kStateSize - 1];
            i = 1;
        }
    }
    mState[0] = 0x80000000u;  // a non-zero state whatever the key
}

void TRandom::Regenerate()
{
    constexpr int kSplit = kStateSize - kMiddleWord;
    int i = 0;
    for (; i < kSplit; ++i)
        mState[i] = Twist(mState[i], mState[i + 1], mState[i + kMiddleWord]);
    // From i = 227 on, the middle word is one already renewed in this pass, starting with word 0,
    // so the loops must run in ascending order.
    for (; i < kStateSize - 1; ++i)
        mState[i] = Twist(mState[i], mState[i + 1], mState[i - kSplit]);
    mState[i] = Twist(mState[i], mState[0], mState[kMiddleWord - 1]);
    mIndex = 0;
}

uint32_t TRandom::NextUInt32()
{
    if (mIndex >= kStateSize)
        Regenerate();
    return Temper(mState[mIndex++]);
}

double TRandom::NextDouble()
{
    uint32_t high = NextUInt32() >> 5;  // 27 bits
    uint32_t low = NextUInt32() >> 6;   // 26 bits
    // 27 bits shifted up by 26 plus 26 more form a 53-bit integer; dividing by 2^53 is exact and
    // stays below 1.
    return (double(high) * 67108864.0 + double(low)) / 9007199254740992.0;
}

int TRandom::Range(int min, int max)
{
    if (max < min) {
        DebugLog("TRandom::Range: empty range %d..%d, gives %d", min, max, min);
        return min;
    }
    // 64-bit span: max - min + 1 overflows an int for the widest ranges.
    int64_t span = int64_t(max) - int64_t(min) + 1;
    // For 3..5 the span is 3, and a draw of 0.5 gives trunc(1.5) = 1, hence 4.
    auto step = int64_t(std::trunc(NextDouble() * double(span)));
    return int(int64_t(min) + step);
}
