// Thousands of whole games on the shipped level, in the test's own process:
// four scripted players press random keys (opposite ones too) and dash at
// random, the world steps without drawing, and each game runs until the
// results show. Every game must end within the bound, and the results must
// rank the players by how long each one lived.

#include "app/Game.hpp"
#include "input/InputManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "states/DeathState.hpp"
#include "states/GameStateManager.hpp"
#include "support/ScriptedDevice.hpp"
#include "support/StartedGame.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Games that last longer than this count as never ending.
constexpr int gameBoundSeconds = 300;
constexpr int gameBoundSteps = gameBoundSeconds * 60;

// A few hundred keep the suite quick; OSTREL_SEEDED_GAMES=3000 plays more.
#ifndef OSTREL_SEEDED_GAMES_DEFAULT
#define OSTREL_SEEDED_GAMES_DEFAULT 200
#endif

int gameCount()
{
    const char* count = std::getenv("OSTREL_SEEDED_GAMES");
    return count && *count ? std::atoi(count) : OSTREL_SEEDED_GAMES_DEFAULT;
}

struct PlayerKeys
{
    sf::Keyboard::Key keys[5];
};

const PlayerKeys playerKeys[4] = {
    {{sf::Keyboard::W, sf::Keyboard::A, sf::Keyboard::S, sf::Keyboard::D, sf::Keyboard::LShift}},
    {{sf::Keyboard::Up, sf::Keyboard::Left, sf::Keyboard::Down, sf::Keyboard::Right, sf::Keyboard::RShift}},
    {{sf::Keyboard::I, sf::Keyboard::J, sf::Keyboard::K, sf::Keyboard::L, sf::Keyboard::U}},
    {{sf::Keyboard::Numpad8, sf::Keyboard::Numpad4, sf::Keyboard::Numpad5, sf::Keyboard::Numpad6,
      sf::Keyboard::Numpad0}},
};

// One player's random hand on its keys: a new set of movement keys every
// quarter to three quarters of a second, and now and then a dash.
class RandomHand
{
public:
    explicit RandomHand(std::uint32_t seed) : seed(seed) {}

    void play(const PlayerKeys& player, ScriptedDevice& device)
    {
        if (--untilChange <= 0)
        {
            untilChange = 15 + static_cast<int>(next() % 31);
            const std::uint32_t held = next() % 16;
            for (int key = 0; key < 4; ++key)
            {
                if (held & (1u << key))
                    device.keysDown.insert(player.keys[key]);
                else
                    device.keysDown.erase(player.keys[key]);
            }
        }
        if (dashHeld > 0 && --dashHeld == 0)
            device.keysDown.erase(player.keys[4]);
        else if (dashHeld == 0 && next() % 90 == 0)
        {
            dashHeld = 4;
            device.keysDown.insert(player.keys[4]);
        }
    }

private:
    std::uint32_t next()
    {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    }

    std::uint32_t seed;
    int untilChange = 0;
    int dashHeld = 0;
};

class SeededGamesTest : public StartedGame
{
};

std::string withFourPlayers(std::string settings)
{
    const std::string two = "players = 2";
    settings.replace(settings.find(two), two.size(), "players = 4");
    return settings;
}

TEST_F(SeededGamesTest, EveryGameEndsAndTheResultsRankByTimeSurvived)
{
    start(withFourPlayers(defaultSettingsText()));
    auto device = std::make_shared<ScriptedDevice>();
    InputManager::getInstance()->setDevice(device);
    auto* states = GameStateManager::getInstance();

    const int games = gameCount();
    int unending = 0;
    int misranked = 0;
    int ties = 0;
    int longestSteps = 0;
    long long allSteps = 0;
    std::string firstProblem;
    unsigned seed = 0;
    game->seedSource = [&seed] { return seed; };
    const auto began = std::chrono::steady_clock::now();
    for (int gameNumber = 0; gameNumber < games; ++gameNumber)
    {
        seed = 1000u + static_cast<unsigned>(gameNumber);
        device->keysDown.clear();
        enter(ScreenId::MainMenu);
        enter(ScreenId::Play);
        const auto players = GameObjectManager::getInstance()->getPlayers();
        std::vector<RandomHand> hands;
        for (std::size_t p = 0; p < players.size(); ++p)
            hands.emplace_back(seed * 4 + static_cast<std::uint32_t>(p));
        std::vector<int> survived(players.size(), 0);

        int steps = 0;
        // Until the round is over: at most one player stands.
        while (!game->session.match.roundEnded && states->isCurrent(ScreenId::Play) && steps < gameBoundSteps)
        {
            for (std::size_t p = 0; p < players.size(); ++p)
                hands[p].play(playerKeys[p], *device);
            game->advanceSimulation(Game::stepTime);
            ++steps;
            for (std::size_t p = 0; p < players.size(); ++p)
                survived[p] += players[p]->active ? 1 : 0;
        }
        allSteps += steps;
        longestSteps = std::max(longestSteps, steps);
        if (!game->session.match.roundEnded)
        {
            ++unending;
            if (firstProblem.empty())
                firstProblem = "game " + std::to_string(gameNumber) + " still on after " +
                               std::to_string(gameBoundSeconds) + " s";
            continue;
        }

        // The round's results, as the match's end shows them.
        enter(ScreenId::Death);
        // Best first: no player may be ranked above one who lived longer,
        // and those who lived equally long share a place.
        const std::vector<DeathState::Result>& results = states->deathState->results;
        bool inOrder = results.size() == players.size();
        for (std::size_t rank = 0; inOrder && rank < results.size(); ++rank)
        {
            const int lived = survived[results[rank].player];
            inOrder = results[rank].stepsSurvived == lived;
            if (rank > 0)
            {
                const int livedBefore = survived[results[rank - 1].player];
                inOrder = inOrder && livedBefore >= lived &&
                          (livedBefore == lived) == (results[rank].rank == results[rank - 1].rank);
                ties += livedBefore == lived ? 1 : 0;
            }
        }
        if (!inOrder)
        {
            ++misranked;
            if (firstProblem.empty())
            {
                firstProblem = "game " + std::to_string(gameNumber) + " ranks";
                for (const auto& result : results)
                    firstProblem += " player " + std::to_string(result.player + 1) + " (" +
                                    std::to_string(survived[result.player]) + " steps)";
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::printf("| %d seeded games, 4 random players | longest %.1f s, mean %.1f s | over %d s: %d | misranked: %d "
                "| shared places: %d | %.1f s wall time |\n",
                games, longestSteps / 60.0, static_cast<double>(allSteps) / games / 60.0, gameBoundSeconds,
                unending, misranked, ties, seconds);
    EXPECT_EQ(unending, 0) << firstProblem;
    EXPECT_EQ(misranked, 0) << firstProblem;
}

} // namespace
