// The log of a 30 s game played by two scripted players who walk about,
// run into the walls, the pillars and each other, and dash: it tells what
// happened (keys pressed and let go, contacts that start, dashes), not the
// same state on every step.

#include "app/Game.hpp"
#include "input/InputManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "states/GameStateManager.hpp"
#include "support/ScriptedDevice.hpp"
#include "support/StartedGame.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace
{

int countLines(const std::string& text, const std::string& part = "")
{
    int lines = 0;
    std::size_t begin = 0;
    while (begin < text.size())
    {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        if (text.substr(begin, end - begin).find(part) != std::string::npos)
            ++lines;
        begin = end + 1;
    }
    return lines;
}

struct ScriptedPlayer
{
    sf::Keyboard::Key up, left, down, right, dash;
};

class EventLogTest : public StartedGame
{
};

TEST_F(EventLogTest, AThirtySecondGameLogsWhatHappenedNotEveryStep)
{
    start();
    auto keys = std::make_shared<ScriptedDevice>();
    InputManager::getInstance()->setDevice(keys);
    auto* states = GameStateManager::getInstance();
    enter(ScreenId::Play);
    // Nothing fires: both players play the whole 30 s.
    for (const auto& object : GameObjectManager::getInstance()->objects)
    {
        if (object->type & ObjectType::Spawner)
            object->active = false;
    }

    const ScriptedPlayer players[] = {
        {sf::Keyboard::W, sf::Keyboard::A, sf::Keyboard::S, sf::Keyboard::D, sf::Keyboard::LShift},
        {sf::Keyboard::Up, sf::Keyboard::Left, sf::Keyboard::Down, sf::Keyboard::Right, sf::Keyboard::RShift},
    };
    std::uint32_t seed = 24;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % 9;
    };
    constexpr int steps = 30 * 60;
    for (int step = 0; step < steps; ++step)
    {
        for (std::size_t p = 0; p < 2; ++p)
        {
            const ScriptedPlayer& player = players[p];
            // A new way to walk every 0.4 s, sometimes none; a dash every 1.7 s.
            if (step % 24 == static_cast<int>(p) * 7)
            {
                for (auto key : {player.up, player.left, player.down, player.right})
                    keys->keysDown.erase(key);
                const unsigned way = next();
                if (way < 8)
                {
                    const int dx[] = {1, 1, 0, -1, -1, -1, 0, 1};
                    const int dy[] = {0, 1, 1, 1, 0, -1, -1, -1};
                    if (dx[way] > 0)
                        keys->keysDown.insert(player.right);
                    if (dx[way] < 0)
                        keys->keysDown.insert(player.left);
                    if (dy[way] > 0)
                        keys->keysDown.insert(player.down);
                    if (dy[way] < 0)
                        keys->keysDown.insert(player.up);
                }
            }
            if (step % 102 == 50 + static_cast<int>(p) * 20)
                keys->keysDown.insert(player.dash);
            if (step % 102 == 56 + static_cast<int>(p) * 20)
                keys->keysDown.erase(player.dash);
        }
        // The world alone, one step at a time: no window event (a lost
        // focus would pause) and no drawing.
        game->advanceSimulation(Game::stepTime);
    }
    const bool playedToTheEnd = states->isCurrent(ScreenId::Play);
    game->shutdown();
    game.reset();

    const std::string log = tree->readLog();
    const int lines = countLines(log);
    std::printf("| 30 s scripted game, 2 players | %d log lines: %d PlayerController, %d RigidBodyComponent, "
                "%d InputManager | played to %s |\n",
                lines, countLines(log, "[PlayerController]"), countLines(log, "[RigidBodyComponent]"),
                countLines(log, "[InputManager]"), playedToTheEnd ? "the end" : "the results");
    EXPECT_TRUE(playedToTheEnd);
    EXPECT_LT(lines, 600);
}

} // namespace
