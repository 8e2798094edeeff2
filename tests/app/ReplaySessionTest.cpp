// The game's session in the test's own process: a game ends with its
// checksum line and its replay in the archive, "Watch replay" plays it
// again to the same end, and steps simulated again from a snapshot show,
// sound and log nothing twice.

#include "app/Game.hpp"
#include "app/GuiContext.hpp"
#include "audio/SoundManager.hpp"
#include "gui/Gui.hpp"
#include "input/InputManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "core/Hexadecimal.hpp"
#include "replay/Replay.hpp"
#include "replay/ReplayArchive.hpp"
#include "replay/ReplayFile.hpp"
#include "states/DeathState.hpp"
#include "states/GameStateManager.hpp"
#include "states/ScreenId.hpp"
#include "support/ScriptedDevice.hpp"
#include "support/StartedGame.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace
{

// Two players in an arena without walls, one spawner firing down the middle:
// each player walks off the screen its own way.
const char* const openArena = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="60" height="34" tilewidth="32" tileheight="32">
 <objectgroup id="1" name="Objects">
  <object id="1" name="Player" type="Player" x="1500" y="500" width="64" height="64">
   <properties>
    <property name="PlayerID" type="int" value="0"/>
    <property name="Texture" value="Player/black.png"/>
   </properties>
  </object>
  <object id="2" name="Player" type="Player" x="500" y="400" width="64" height="64">
   <properties>
    <property name="PlayerID" type="int" value="1"/>
    <property name="Texture" value="Player/white.png"/>
   </properties>
  </object>
  <object id="3" name="Spawner" type="Spawner" x="960" y="60" width="16" height="16">
   <properties>
    <property name="FacingX" type="float" value="0"/>
    <property name="FacingY" type="float" value="1"/>
    <property name="Fullangle" type="float" value="90"/>
   </properties>
  </object>
 </objectgroup>
</map>
)";

constexpr int mostSteps = 60 * 60;

class ReplaySessionTest : public StartedGame
{
protected:
    void SetUp() override
    {
        InputManager::getInstance()->setDevice(keys);
        // A match of one round: its end leads on to the winner and the results.
        std::string settings = defaultSettingsText();
        settings.replace(settings.find("rounds = 3"), 10, "rounds = 1");
        start(settings, openArena);
        states = GameStateManager::getInstance();
        game->seedSource = [] { return std::uint64_t{0xA11CE}; };
    }

    // Player 1 walks right and dashes now and then, player 2 walks up.
    void holdKeys(int step)
    {
        keys->keysDown = {sf::Keyboard::D, sf::Keyboard::Up};
        if (step % 40 == 10)
            keys->keysDown.insert(sf::Keyboard::LShift);
    }

    // Steps as the game takes them, the keys held, until the results show.
    int playToTheResults()
    {
        int step = 0;
        for (; step < mostSteps && !states->isCurrent(ScreenId::Death); ++step)
        {
            holdKeys(step);
            game->stepSimulation();
        }
        keys->keysDown.clear();
        return step;
    }

    unsigned soundsAskedFor() const
    {
        const auto& requested = SoundManager::getInstance()->requested;
        return std::accumulate(requested.begin(), requested.end(), 0u);
    }

    std::shared_ptr<ScriptedDevice> keys = std::make_shared<ScriptedDevice>();
    GameStateManager* states = nullptr;
};

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST_F(ReplaySessionTest, WatchReplayPlaysTheGameJustSeenToTheSameChecksumAndResults)
{
    enter(ScreenId::Play);
    playToTheResults();
    ASSERT_TRUE(states->isCurrent(ScreenId::Death));
    const std::vector<DeathState::Result> results = states->deathState->results;
    const std::string log = tree->readLog();
    const std::size_t line = log.find("[INFO][Game]Game checksum ");
    ASSERT_NE(line, std::string::npos) << log;
    const std::string checksumLine = log.substr(line, log.find('\n', line) - line);
    const std::string replays = tree->path() + "/replays";
    EXPECT_EQ(ReplayArchive(replays).timestampedFiles().size(), 1u);

    // Retry has the focus; Watch replay is the next button along.
    gui::Gui& gui = *getGuiContext().gui;
    gui.moveFocus(gui::FocusDirection::Right);
    gui.pressFocused();
    states->applyRequests();
    ASSERT_TRUE(states->isCurrent(ScreenId::Play));
    EXPECT_TRUE(game->session.isWatching());
    // The keys held now are nobody's: the replay plays what was held then.
    int step = 0;
    for (; step < mostSteps && states->isCurrent(ScreenId::Play); ++step)
    {
        keys->keysDown = {sf::Keyboard::A, sf::Keyboard::Down, sf::Keyboard::LShift};
        game->stepSimulation();
    }
    ASSERT_TRUE(states->isCurrent(ScreenId::Death));
    EXPECT_EQ(countOf(tree->readLog(), checksumLine), 2) << checksumLine;
    const std::vector<DeathState::Result>& watched = states->deathState->results;
    ASSERT_EQ(watched.size(), results.size());
    for (std::size_t i = 0; i < results.size(); ++i)
    {
        EXPECT_EQ(watched[i].player, results[i].player);
        EXPECT_EQ(watched[i].score, results[i].score);
        EXPECT_EQ(watched[i].stepsSurvived, results[i].stepsSurvived);
    }
    EXPECT_EQ(ReplayArchive(replays).timestampedFiles().size(), 1u) << "a watched game is no new game";
}

TEST_F(ReplaySessionTest, StepsSimulatedAgainFromASnapshotShowSoundAndLogNothingTwice)
{
    enter(ScreenId::Play);
    Simulation& simulation = game->session.simulation;
    constexpr int snapshotStep = 5;
    constexpr int steps = 90;
    std::vector<std::uint8_t> snapshot;
    std::vector<std::uint64_t> checksums;
    for (int step = 0; step < steps; ++step)
    {
        if (step == snapshotStep)
            simulation.save(snapshot);
        // Player 1 walks to and fro, never far, and dashes once; player 2
        // stands. Both stay in the arena, so the round goes on.
        keys->keysDown = {step % 20 < 10 ? sf::Keyboard::D : sf::Keyboard::A};
        if (step == 10)
            keys->keysDown.insert(sf::Keyboard::LShift);
        game->stepSimulation();
        checksums.push_back(simulation.latestChecksum);
    }
    ASSERT_TRUE(states->isCurrent(ScreenId::Play)) << "the game goes on past the steps simulated again";
    const unsigned sounds = soundsAskedFor();
    const std::string log = tree->readLog();
    // The dash on step 10 and the shot of the spawner come after the
    // snapshot: shown, heard and logged once already.
    ASSERT_EQ(countOf(log, "Player 1 dashed"), 1);
    ASSERT_GT(sounds, 1u);

    // What a rollback does: back to the snapshot, then the same inputs again.
    ASSERT_TRUE(simulation.load(snapshot));
    for (int step = snapshotStep; step < steps; ++step)
    {
        simulation.advance(game->session.replay.steps[static_cast<std::size_t>(step)]);
        EXPECT_EQ(simulation.latestChecksum, checksums[static_cast<std::size_t>(step)]) << "step " << step;
    }
    EXPECT_EQ(soundsAskedFor(), sounds);
    EXPECT_EQ(tree->readLog(), log);
}

TEST_F(ReplaySessionTest, AGameLeftFromThePauseEndsWithItsChecksumAndReplayAtTheMainMenu)
{
    enter(ScreenId::Play);
    for (int step = 0; step < 30; ++step)
    {
        keys->keysDown = {sf::Keyboard::S};
        game->stepSimulation();
    }
    const std::uint64_t checksum = game->session.simulation.checksum();
    states->push(ScreenId::Pause);
    states->applyRequests();
    EXPECT_EQ(countOf(tree->readLog(), "Game checksum"), 0);
    enter(ScreenId::MainMenu);

    EXPECT_EQ(countOf(tree->readLog(), "[INFO][Game]Game checksum " + hexadecimal(checksum) + " after 30 steps"), 1);
    Replay kept;
    std::string problem;
    ASSERT_TRUE(ReplayFile::load(tree->path() + "/replays/last.replay", tree->path() + "/assets/Maps", kept, problem))
        << problem;
    EXPECT_EQ(kept, game->session.replay);
    EXPECT_EQ(kept.steps.size(), 30u);
    EXPECT_EQ(kept.seed, 0xA11CEu);
    // Closing the game afterwards ends no game a second time.
    game->shutdown();
    game.reset();
    EXPECT_EQ(countOf(tree->readLog(), "Game checksum"), 1);
}
