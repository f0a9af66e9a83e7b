/*
 * Checks TRandom as an MT19937 generator, first its raw 32-bit draws and then the doubles and
 * ranges made from them. Raw draws are compared with fixed reference values and with std::mt19937,
 * for seeding by one word and by an array. A generator that was never seeded starts from a fixed
 * state, so even the statistical tests give the same result on each run.
 */
#include "core/base/TRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace {

// Takes the generator by reference, so a second call carries on where the first one stopped.
std::vector<uint32_t> Draw(TRandom& random, int count)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(random.NextUInt32());
    return out;
}

}  // namespace

TEST(TRandom, SingleWordSeedGivesTheReferenceOutputs)
{
    TRandom random;
    random.Seed(5489);
    EXPECT_EQ(Draw(random, 3), (std::vector<uint32_t>{3499211612u, 581869302u, 3890346734u}));
}

// std::mt19937 seeds with the same single-word procedure; compare across
// several regenerations of the state block.
TEST(TRandom, SingleWordSeedMatchesStdMt19937)
{
    for (uint32_t seed : {0u, 1u, 5489u, 123456789u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        TRandom random;
        random.Seed(seed);
        std::mt19937 reference(seed);
        // The state holds 624 words, so 2000 draws use it up three times and reach into a fourth
        // block.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(random.NextUInt32(), reference()) << "draw " << i;
    }
}

struct ArrayCase {
    std::vector<uint32_t> key;
    std::vector<std::pair<int, uint32_t>> draws;  // {index, value}
};

// Expected values from an independent MT19937 with the reference array
// initialisation.
TEST(TRandom, ArraySeedGivesTheReferenceOutputs)
{
    // With 1000 words against a state of 624, seeding has to wrap around the state for the later
    // words to count.
    std::vector<uint32_t> longKey;
    for (uint32_t i = 1; i <= 1000; ++i)
        longKey.push_back(i);
    // Draws 623 and 624 of the second case are the last of the first block and the first after the
    // state is regenerated.
    const ArrayCase cases[] = {
        {{0x123, 0x234, 0x345, 0x456},
         {{0, 1067595299u}, {1, 955945823u}, {2, 477289528u}, {3, 4107218783u}, {4, 4228976476u}}},
        {{0xD4C4CF4B, 0x3E2019A7, 0xE6489797, 0x5746FCB5},
         {{0, 3734551226u}, {1, 2527198112u}, {623, 550489985u}, {624, 2046276891u}, {999, 2796298180u}}},
        {longKey, {{0, 54400238u}, {699, 1241412379u}}},  // longer than the state
    };
    for (const ArrayCase& c : cases) {
        SCOPED_TRACE(c.key.size());
        TRandom random;
        random.SeedByArray(c.key.data(), int(c.key.size()));
        std::vector<uint32_t> drawn = Draw(random, 1000);
        for (auto [index, value] : c.draws)
            EXPECT_EQ(drawn[index], value) << "draw " << index;
    }
}

TEST(TRandom, DefaultGeneratorsRepeatTheSameSequence)
{
    TRandom first;
    TRandom second;
    EXPECT_EQ(Draw(first, 700), Draw(second, 700));
}

TEST(TRandom, ReseedingRestartsTheSequence)
{
    TRandom random;
    random.Seed(42);
    std::vector<uint32_t> first = Draw(random, 10);
    // Moves the generator well away from where the first ten draws left it, so that only a full
    // restart can repeat them.
    Draw(random, 300);
    random.Seed(42);
    EXPECT_EQ(Draw(random, 10), first);
}

TEST(TRandom, EmptyKeyLeavesTheGeneratorAsItWas)
{
    TRandom random;
    TRandom untouched;
    // A null key with a length and a valid key with length 0 both count as empty. Neither may
    // disturb the state, not even by starting the usual seeding and stopping early.
    random.SeedByArray(nullptr, 4);
    const uint32_t key = 7;
    random.SeedByArray(&key, 0);
    EXPECT_EQ(Draw(random, 5), Draw(untouched, 5));
}

TEST(TRandom, DoublesUseTwoDrawsWith53Bits)
{
    TRandom random;
    random.Seed(5489);
    // The first draw supplies the upper 27 bits and the second the lower 26. Here 3499211612 >> 5
    // = 109350362, and divided by 2^27 that is about 0.81472; the second draw only refines it.
    EXPECT_DOUBLE_EQ(random.NextDouble(), 0.8147236863931789);
    EXPECT_EQ(random.NextUInt32(), 3890346734u);  // the third draw: two were used

    TRandom byDefault;
    EXPECT_EQ(byDefault.NextDouble(), 0.869517964038321);
    EXPECT_EQ(byDefault.NextDouble(), 0.5667109243266328);
    EXPECT_EQ(byDefault.NextDouble(), 0.0037860845085493366);
}

struct RangeCase {
    int min;
    int max;
};

TEST(TRandom, RangeStaysInsideBothEndsAndReachesThem)
{
    // Covers a single value, a range across 0, and ranges that touch both limits of int, where
    // adding 1 to max or stepping below min would overflow.
    const RangeCase cases[] = {{3, 3}, {0, 1}, {-5, 5}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 2}};
    TRandom random;
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LE(value, c.max);
            seen.insert(value);
        }
        // Each value in the range must have turned up: -5..5 needs 11 different ones. The
        // subtraction is done in 64 bits so that it holds for any pair of bounds.
        EXPECT_EQ(int64_t(seen.size()), int64_t(c.max) - c.min + 1);
    }
}

TEST(TRandom, RangeIsRoughlyUniform)
{
    TRandom random;
    int counts[10] = {};
    const int draws = 100000;
    for (int i = 0; i < draws; ++i)
        ++counts[random.Range(0, 9)];
    for (int count : counts)
        EXPECT_NEAR(count, draws / 10, 500);  // about 5 standard deviations
}

TEST(TRandom, RangeOverEveryIntAndReversedBounds)
{
    TRandom random;
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 100; ++i) {
        // This range has 2^32 values, a count that becomes 0 in 32 bits, so it cannot be handled
        // by scaling or taking a remainder with a 32-bit width.
        int value = random.Range(INT_MIN, INT_MAX);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_EQ(random.Range(5, 1), 5);  // empty range: logged, the lower bound
}
