/*
 * Checks that normalize leaves very short vectors alone and gives longer ones unit length. A table
 * of inputs and results covers both sides of the cutoff, and a sweep then checks the resulting
 * length over a wide range.
 */
#include "physics/VectorMath.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct NormalizeCase
{
    sf::Vector2f input;
    sf::Vector2f expected;
};

class NormalizeTest : public testing::TestWithParam<NormalizeCase>
{
};

TEST_P(NormalizeTest, ScalesOnlyWhenTheTruncatedSquaredLengthIsTwoOrMore)
{
    const NormalizeCase& c = GetParam();
    sf::Vector2f result = normalize(c.input);
    EXPECT_NEAR(result.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(result.y, c.expected.y, 1e-5f);
}

// The cutoff lies between the fifth and sixth entries: 1.4 squared is 1.96, which truncates to 1,
// while (1, 1) gives exactly 2.
INSTANTIATE_TEST_SUITE_P(Vectors, NormalizeTest,
                         testing::Values(
                             // Squared length truncates to 0 or 1: unchanged.
                             NormalizeCase{{0, 0}, {0, 0}}, NormalizeCase{{0.5f, 0}, {0.5f, 0}},
                             NormalizeCase{{0.707f, -1}, {0.707f, -1}}, NormalizeCase{{0, -1}, {0, -1}},
                             NormalizeCase{{1.4f, 0}, {1.4f, 0}},
                             // Squared length 2 and more: unit length.
                             NormalizeCase{{1, 1}, {0.7071068f, 0.7071068f}},
                             NormalizeCase{{3, 4}, {0.6f, 0.8f}}, NormalizeCase{{-14, 0}, {-1, 0}},
                             NormalizeCase{{0, 1e6f}, {0, 1}}),
                         [](const testing::TestParamInfo<NormalizeCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST(NormalizeTest, StaysWithinTheFastInverseSquareRootPrecisionOverManyLengths)
{
    // Since 0.28² + 0.96² is 1, the input is as long as `length`. The first, 1.5, squares to 2.25
    // and so is already scaled.
    for (float length = 1.5f; length < 1e5f; length *= 1.7f)
    {
        sf::Vector2f result = normalize(sf::Vector2f(length * 0.28f, length * -0.96f));
        EXPECT_NEAR(std::sqrt(result.x * result.x + result.y * result.y), 1.0f, 1e-6f) << "length " << length;
    }
}
} // namespace
