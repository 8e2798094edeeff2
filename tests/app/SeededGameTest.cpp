// A game is a function of its seed and of what the players do on each step:
// how long the game sat on the menu before, and how long it was paused,
// change nothing, since the music draws from a generator of its own.

#include "app/Game.hpp"
#include "core/Hexadecimal.hpp"
#include "input/InputManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "states/GameStateManager.hpp"
#include "support/FreshManagers.hpp"
#include "support/ScriptedDevice.hpp"
#include "support/StartedGame.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr std::uint64_t gameSeed = 0x5EED0F05731Aull;
constexpr int stepsPerSecond = 60;
// Long enough for every player to be hit, short of a long test.
constexpr int longestGame = 90 * stepsPerSecond;

// Up, left, down, right of each player as the default settings bind them.
const std::array<std::array<int, 4>, 4> movementKeys = {{
    {sf::Keyboard::W, sf::Keyboard::A, sf::Keyboard::S, sf::Keyboard::D},
    {sf::Keyboard::Up, sf::Keyboard::Left, sf::Keyboard::Down, sf::Keyboard::Right},
    {sf::Keyboard::I, sf::Keyboard::J, sf::Keyboard::K, sf::Keyboard::L},
    {sf::Keyboard::Numpad8, sf::Keyboard::Numpad4, sf::Keyboard::Numpad5, sf::Keyboard::Numpad6},
}};

struct Schedule
{
    int menuSteps;
    int pauseAtStep;
    int pauseSteps;
};

// On which step of the game each player died; -1 for one alive at the end.
using DeathSteps = std::vector<int>;

class SeededGameTest : public StartedGame
{
protected:
    void SetUp() override
    {
        startSeeded();
    }

    void startSeeded()
    {
        std::string settings = defaultSettingsText();
        settings.replace(settings.find("players = 2"), 11, "players = 4");
        start(settings);
        InputManager::getInstance()->setDevice(keys);
        game->seedSource = [this] { return seed; };
    }

    // The next game in a world as fresh as a new run's.
    void restart()
    {
        game->shutdown();
        game.reset();
        FreshManagers::releaseObjects();
        FreshManagers::resetAll();
        ASSERT_EQ(chdir("/"), 0);
        startSeeded();
    }

    // Each player walks one way for a while, then another: the same keys on
    // the same step of every game.
    void pressKeysOfStep(int step)
    {
        keys->keysDown.clear();
        for (std::size_t player = 0; player < movementKeys.size(); ++player)
        {
            const std::size_t way = (static_cast<std::size_t>(step / 45) + player * 3) % 5;
            if (way < 4)
                keys->keysDown.insert(movementKeys[player][way]);
        }
    }

    DeathSteps play(const Schedule& schedule)
    {
        auto* states = GameStateManager::getInstance();
        keys->keysDown.clear();
        for (int step = 0; step < schedule.menuSteps; ++step)
            game->stepSimulation();

        enter(ScreenId::Play);
        const auto players = GameObjectManager::getInstance()->getPlayers();
        DeathSteps deaths(players.size(), -1);
        for (int step = 0; step < longestGame && states->isCurrent(ScreenId::Play); ++step)
        {
            if (step == schedule.pauseAtStep)
            {
                states->push(ScreenId::Pause);
                states->applyRequests();
                for (int paused = 0; paused < schedule.pauseSteps; ++paused)
                    game->stepSimulation();
                states->pop();
                states->applyRequests();
            }
            pressKeysOfStep(step);
            game->stepSimulation();
            for (std::size_t i = 0; i < players.size(); ++i)
            {
                if (deaths[i] < 0 && !players[i]->active)
                    deaths[i] = step;
            }
        }
        return deaths;
    }

    std::shared_ptr<ScriptedDevice> keys = std::make_shared<ScriptedDevice>();
    std::uint64_t seed = gameSeed;
};

std::string describe(const DeathSteps& deaths)
{
    std::string text;
    for (int step : deaths)
        text += std::to_string(step) + " ";
    return text;
}

} // namespace

TEST_F(SeededGameTest, MenuTimeAndPauseTimeDoNotChangeWhenThePlayersDie)
{
    const Schedule shortWaits{stepsPerSecond, 400, stepsPerSecond};
    const DeathSteps reference = play(shortWaits);
    std::printf("deaths with 1 s on the menu and 1 s paused: %s\n", describe(reference).c_str());
    for (int step : reference)
        ASSERT_GE(step, 0) << "every player dies within the game";

    for (const Schedule& schedule : {Schedule{80 * stepsPerSecond, 400, stepsPerSecond},
                                     Schedule{stepsPerSecond, 400, 100 * stepsPerSecond}})
    {
        restart();
        const DeathSteps deaths = play(schedule);
        EXPECT_EQ(deaths, reference) << schedule.menuSteps << " steps on the menu, " << schedule.pauseSteps
                                     << " paused: " << describe(deaths);
    }
}

TEST_F(SeededGameTest, TheSeedIsLoggedAndAnotherSeedIsAnotherGame)
{
    const Schedule schedule{stepsPerSecond, 400, stepsPerSecond};
    const DeathSteps first = play(schedule);
    EXPECT_EQ(game->gameSeed, gameSeed);
    EXPECT_NE(tree->readLog().find("[PlayState]Game seed " + hexadecimal(gameSeed)), std::string::npos);

    seed = gameSeed + 1;
    restart();
    EXPECT_NE(play(schedule), first);
}
