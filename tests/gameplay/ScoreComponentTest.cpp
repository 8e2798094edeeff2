/*
 * Checks that a score component awards a point when its interval has passed, and multiplies the
 * interval by 0.875 for a point earned in a tenth second. A parameter table drives it through
 * repeated updates of equal length, while a separate test sets its timers directly to get two
 * points within one such second.
 */
#include "gameplay/ScoreComponent.hpp"

#include "objects/GameObject.hpp"
#include "support/PhysicsScene.hpp"

#include <gtest/gtest.h>

namespace
{
struct ScoreCase
{
    int updates;
    int score;
    float pointInterval;
};

class ScoreComponentTest : public testing::TestWithParam<ScoreCase>
{
};

// Updates of 0.25 s: a point every 4 updates at first.
TEST_P(ScoreComponentTest, ScoresOnePointPerIntervalAndShortensItInEveryTenthSecond)
{
    auto object = std::make_shared<GameObject>("Player1", scene::playerType);
    ScoreComponent score(object);
    // Each case starts a fresh component, so the count alone fixes the time: 43 updates give 10.75
    // s, which is 0.75 since the last point and short of 0.875.
    for (int i = 0; i < GetParam().updates; ++i)
        score.update(0.25f);

    EXPECT_EQ(score.score, GetParam().score);
    EXPECT_FLOAT_EQ(score.pointInterval, GetParam().pointInterval);
}

INSTANTIATE_TEST_SUITE_P(Updates, ScoreComponentTest,
                         testing::Values(ScoreCase{3, 0, 1.0f},
                                         // elapsed 1.0: the first point.
                                         ScoreCase{4, 1, 1.0f}, ScoreCase{39, 9, 1.0f},
                                         // elapsed 10.0: the point shortens the interval.
                                         ScoreCase{40, 10, 0.875f},
                                         // 0.875 needs four updates again; second 11 does not shorten.
                                         ScoreCase{43, 10, 0.875f}, ScoreCase{44, 11, 0.875f}),
                         [](const testing::TestParamInfo<ScoreCase>& info) {
                             return "Updates" + std::to_string(info.param.updates);
                         });

TEST(ScoreComponentIntervalTest, TwoPointsInTheSameTenthSecondShortenTwice)
{
    auto object = std::make_shared<GameObject>("Player1", scene::playerType);
    ScoreComponent score(object);
    score.elapsed = 10.0f;
    score.sinceLastPoint = 1.0f;
    // A zero step earns the point without moving elapsed on from 10.0, so the second point falls
    // in the same second.
    score.update(0);
    score.sinceLastPoint = 1.0f;
    score.update(0);
    EXPECT_EQ(score.score, 2);
    EXPECT_FLOAT_EQ(score.pointInterval, 0.765625f);
}
} // namespace
