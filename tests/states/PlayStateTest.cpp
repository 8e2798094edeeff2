/*
 * Runs the play screen on a started game and checks when a round ends, what a new match resets and
 * where the score counters stand. The tests write the players' active flags and scores directly,
 * then advance the screen by a small step and read the outcome from the screen's fields, its
 * labels and the current state. Entering Play from the main menu begins a fresh match, which the
 * tests use to undo what they changed.
 */
#include "states/PlayState.hpp"

#include "gameplay/ScoreComponent.hpp"
#include "gui/Label.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "states/GameStateManager.hpp"
#include "support/StartedGame.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using PlayStateTest = StartedGame;

// The only object is a blocker, so the level loads without a single player. The text starts right
// after the opening bracket because an XML declaration must be the very first thing in a document.
const char* const mapWithoutPlayers = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="60" height="34" tilewidth="32" tileheight="32">
 <objectgroup id="1" name="Objects">
  <object id="1" name="Blocker" type="Blocker" x="0" y="0" width="32" height="32"/>
 </objectgroup>
</map>
)";

PlayState& play()
{
    return *GameStateManager::getInstance()->playState;
}

// Changes the component only; the counter on the screen follows at the next update. The player
// must have a score component, as the result is used unchecked.
void setScore(const std::shared_ptr<GameObject>& player, int score)
{
    player->getComponent<ScoreComponent>()->score = score;
}

} // namespace

TEST_F(PlayStateTest, WithoutAnyPlayerTheGameIsOverAtOnceAndTheCountersStayAlone)
{
    start(defaultSettingsText(), mapWithoutPlayers);
    auto* states = GameStateManager::getInstance();
    ASSERT_TRUE(GameObjectManager::getInstance()->players.empty());

    enter(ScreenId::Play);
    // Held by its own pointer, so its text can still be read once the update has moved on to the
    // death screen.
    const auto label = play().topLeftLabel;
    updateScreen(0.016f);

    EXPECT_TRUE(play().allPlayersDead);
    EXPECT_TRUE(states->isCurrent(ScreenId::Death));
    EXPECT_EQ(label->getText(), "0");
}

TEST_F(PlayStateTest, TheRoundGoesOnWhileTwoStandAndEndsInTheTallyWhenAtMostOneDoes)
{
    start();
    auto* states = GameStateManager::getInstance();
    enter(ScreenId::Play);
    // Every seat of the level has a player; the settings' two play.
    auto players = GameObjectManager::getInstance()->getPlayers();
    ASSERT_EQ(players.size(), 4u);

    // Covers the four combinations of two players standing or fallen. Only the one with both
    // standing lets the round go on; a draw with nobody left ends it just as a single winner does.
    struct Case
    {
        bool firstAlive;
        bool secondAlive;
        bool over;
    };
    // Each case starts a fresh match.
    for (const Case& rule : {Case{true, true, false}, Case{false, true, true}, Case{true, false, true},
                             Case{false, false, true}})
    {
        // Going through the main menu makes the next entry a new match, so an ended round or a
        // fallen player from the case before does not carry over.
        enter(ScreenId::MainMenu);
        enter(ScreenId::Play);
        EXPECT_FALSE(players[2]->active) << "a seat nobody took sits the round out";
        EXPECT_FALSE(players[3]->active);
        players[0]->active = rule.firstAlive;
        players[1]->active = rule.secondAlive;
        setScore(players[0], 7);
        setScore(players[1], 12);

        updateScreen(0.016f);

        // The time since the end is negative while the round is still running, so zero or more
        // means that it is over.
        EXPECT_EQ(play().sinceRoundEnded >= 0, rule.over);
        // The last fall is seen in slow motion before the tally.
        EXPECT_TRUE(states->isCurrent(ScreenId::Play));
        // The counters follow the scores, in the step that ends the round too.
        EXPECT_EQ(play().topLeftLabel->getText(), "7");
        EXPECT_EQ(play().topRightLabel->getText(), "12");
        EXPECT_EQ(play().bottomLeftLabel->getText(), "0");
        if (!rule.over)
            continue;
        // Four of these steps add up to the length of the moment times its speed. Ten are allowed
        // as an upper limit, and the loop stops once the tally is reached.
        for (int step = 0; step < 10 && states->isCurrent(ScreenId::Play); ++step)
            updateScreen(PlayState::winnerMomentLength * PlayState::winnerMomentSpeed / 4);
        EXPECT_TRUE(states->isCurrent(ScreenId::Tally));
    }
}

TEST_F(PlayStateTest, ANewGameActivatesThePlayObjectsAtTheirSpawnsWithScoresAtZero)
{
    start();
    enter(ScreenId::Play);
    auto players = GameObjectManager::getInstance()->getPlayers();
    // Position, rotation, score and active flag are all moved off their starting values first;
    // otherwise the checks below would pass even if nothing were reset.
    players[0]->setPosition(5, 5);
    players[0]->setRotation(90);
    setScore(players[0], 30);
    players[1]->active = false;

    enter(ScreenId::MainMenu);
    enter(ScreenId::Play);

    for (std::size_t i = 0; i < players.size(); ++i)
    {
        const auto& player = players[i];
        // The settings' two players play; the others sit out.
        EXPECT_EQ(player->active, i < 2) << "player " << i + 1;
        EXPECT_EQ(player->getPosition(), player->spawnPosition);
        EXPECT_EQ(player->getRotation(), 0);
        EXPECT_EQ(player->getComponent<ScoreComponent>()->score, 0);
    }
    // An assertion rather than an expectation, so the first active bullet ends the test instead of
    // each one adding a failure.
    for (const auto& bullet : GameObjectManager::getInstance()->bullets)
        ASSERT_FALSE(bullet->active);
    EXPECT_EQ(play().topLeftLabel->getText(), "0");
}

TEST_F(PlayStateTest, RightHandCountersEndTenPixelsFromTheRightEdgeAndGrowToTheLeft)
{
    start();
    enter(ScreenId::Play);

    // The same label is measured with a short and a long text. An unchanged right edge together
    // with a smaller left one shows that it grows to the left; 1910 is ten pixels short of a width
    // of 1920.
    for (const auto& label : {play().topRightLabel, play().bottomRightLabel})
    {
        label->setText("0");
        const sf::FloatRect narrow = label->getAbsoluteBounds();
        label->setText("123456");
        const sf::FloatRect wide = label->getAbsoluteBounds();
        EXPECT_FLOAT_EQ(narrow.left + narrow.width, 1910);
        EXPECT_FLOAT_EQ(wide.left + wide.width, 1910);
        EXPECT_LT(wide.left, narrow.left);
    }
    // The counters on the left are fixed at the other end: even the long text has to start ten
    // pixels from the edge.
    for (const auto& label : {play().topLeftLabel, play().bottomLeftLabel})
    {
        label->setText("123456");
        EXPECT_FLOAT_EQ(label->getAbsoluteBounds().left, 10);
    }
    // Each bottom counter sits above its portrait (150 high at the bottom).
    EXPECT_LT(play().bottomLeftLabel->getAbsoluteBounds().top + play().bottomLeftLabel->getSize().y, 930);
}
