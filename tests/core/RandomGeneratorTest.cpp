// The generator must give the same numbers everywhere: these are the
// published sequences of SplitMix64 and xoshiro256**, and our own mapping
// to ranges pinned to the values it gives for one seed.

#include "core/RandomGenerator.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

std::vector<std::uint32_t> drawBelow(std::uint64_t seed, std::uint32_t count, int draws)
{
    RandomGenerator random(seed);
    std::vector<std::uint32_t> values;
    for (int i = 0; i < draws; ++i)
        values.push_back(random.below(count));
    return values;
}

} // namespace

TEST(RandomGeneratorTest, SplitMix64FromZeroGivesItsPublishedSequence)
{
    std::uint64_t counter = 0;
    EXPECT_EQ(RandomGenerator::splitMix64(counter), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(RandomGenerator::splitMix64(counter), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(RandomGenerator::splitMix64(counter), 0x06C45D188009454Full);
    EXPECT_EQ(RandomGenerator::splitMix64(counter), 0xF88BB8A8724C81ECull);
}

TEST(RandomGeneratorTest, XoshiroFromTheStateOneTwoThreeFourGivesItsPublishedSequence)
{
    RandomGenerator random;
    random.state = {1, 2, 3, 4};
    const std::vector<std::uint64_t> expected = {11520ull,
                                                 0ull,
                                                 1509978240ull,
                                                 1215971899390074240ull,
                                                 1216172134540287360ull,
                                                 607988272756665600ull,
                                                 16172922978634559625ull,
                                                 8476171486693032832ull,
                                                 10595114339597558777ull,
                                                 2904607092377533576ull};
    for (std::uint64_t value : expected)
        EXPECT_EQ(random.next(), value);
}

TEST(RandomGeneratorTest, ASeedFillsTheStateFromSplitMix64AndStartsItsSequenceAgain)
{
    RandomGenerator random(0);
    const RandomGenerator::State fromSplitMix = {0xE220A8397B1DCDAFull, 0x6E789E6AA1B965F4ull, 0x06C45D188009454Full,
                                                 0xF88BB8A8724C81ECull};
    EXPECT_EQ(random.state, fromSplitMix);
    EXPECT_EQ(random.next(), 0x99EC5F36CB75F2B4ull);
    EXPECT_EQ(random.next(), 0xBF6E1F784956452Aull);

    random.seed(20240611);
    EXPECT_EQ(random.next(), 0x38A5A8BD217CDBA8ull);
    random.seed(0);
    EXPECT_EQ(random.next(), 0x99EC5F36CB75F2B4ull);

    // A snapshot of the state carries on exactly where it was taken.
    RandomGenerator copy;
    copy.state = random.state;
    EXPECT_EQ(copy.next(), random.next());
}

TEST(RandomGeneratorTest, IntegerRangesGiveTheSameValuesEverywhere)
{
    struct Case
    {
        std::uint32_t count;
        std::vector<std::uint32_t> values;
    };
    const std::vector<Case> cases = {
        {8, {0, 3, 5, 7, 7, 6, 5, 6, 6, 4, 5, 2}},
        {3, {0, 1, 2, 2, 2, 2, 2, 2, 2, 1, 2, 0}},
        {1000, {83, 378, 680, 924, 991, 769}},
        {1, {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawBelow(42, c.count, static_cast<int>(c.values.size())), c.values) << "below " << c.count;
}

TEST(RandomGeneratorTest, ADrawThatWouldFavourSomeValuesIsDrawnAgain)
{
    // With a count just above 2^31 nearly half of all draws are refused; the
    // first draw of seed 1 is one of them, so the value comes from the second.
    const std::uint32_t count = (1u << 31) + 1;
    EXPECT_EQ(drawBelow(1, count, 1), std::vector<std::uint32_t>{1117629131u});
    EXPECT_EQ(drawBelow(7, count, 4), (std::vector<std::uint32_t>{2127856246u, 224274149u, 1162578065u, 1571653532u}));

    RandomGenerator random(99);
    for (std::uint32_t limit : {2u, 7u, count, 0xFFFFFFFFu})
    {
        for (int i = 0; i < 1000; ++i)
            ASSERT_LT(random.below(limit), limit);
    }
}

TEST(RandomGeneratorTest, ACountOfZeroGivesZeroAndDrawsNothing)
{
    RandomGenerator random(42);
    EXPECT_EQ(random.below(0), 0u);
    EXPECT_EQ(random.below(1000), 83u);
}

TEST(RandomGeneratorTest, FloatsAreTheTop24BitsOverTwoToThe24)
{
    RandomGenerator random(42);
    for (float numerator : {1406987.0f, 6358233.0f, 11409235.0f, 15513773.0f})
        EXPECT_EQ(random.unit() * 16777216.0f, numerator);

    random.seed(42);
    EXPECT_NEAR(random.between(-45, 45), -37.452334f, 1e-4f);
    EXPECT_NEAR(random.between(-45, 45), -10.891780f, 1e-4f);
}

TEST(RandomGeneratorTest, FreshSeedsDifferFromRunToRun)
{
    // Two equal 64-bit seeds from the system's entropy in a row would mean it
    // is not being read at all.
    EXPECT_NE(RandomGenerator::freshSeed(), RandomGenerator::freshSeed());
}
