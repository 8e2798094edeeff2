#pragma once

#include "app/Game.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "states/GameStateManager.hpp"
#include "states/ScreenId.hpp"
#include "support/GameTree.hpp"
#include "support/ProcessAudio.hpp"
#include "support/ProcessDisplay.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

// The real start-up in the test's own process, in a runtime tree and on a
// display of the test's own: the states work on the game's real objects,
// assets and GUI.
class StartedGame : public ::testing::Test
{
protected:
    // With the given settings and, when not empty, a map of the test's own.
    void start(const std::string& settings = defaultSettingsText(), const std::string& map = "")
    {
        tree = std::make_unique<GameTree>(settings);
        if (!map.empty())
            tree->writeAsset("Maps/topdowntest01.tmx", map);
        useProcessDisplay();
        useProcessAudio();
        ASSERT_EQ(chdir(tree->binDirectory().c_str()), 0);
        // Made only now: a window reaches the display as soon as it exists.
        game = std::make_unique<Game>();
        ASSERT_TRUE(game->init());
    }

    // Asks for the screen alone and carries the request out, as the game
    // does once the event or step that asked is over.
    void enter(ScreenId screen)
    {
        auto* states = GameStateManager::getInstance();
        states->replace(screen);
        states->applyRequests();
    }

    // The current screen's update and the requests it made, as a step runs it.
    void updateScreen(float deltaTime)
    {
        auto* states = GameStateManager::getInstance();
        states->update(deltaTime);
        states->applyRequests();
    }

    // An event as the frame loop hands it on, then what it asked for.
    void send(const sf::Event& event) { game->handleEvent(event); }

    // Closes the game as the frame loop's end does.
    void TearDown() override
    {
        if (game)
            game->shutdown();
        ASSERT_EQ(chdir("/"), 0);
    }

    std::unique_ptr<GameTree> tree;
    std::unique_ptr<Game> game;
};
