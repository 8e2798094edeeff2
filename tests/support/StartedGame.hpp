#pragma once

#include "app/Game.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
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
