// A bot on a seat of the live game: it plays through the seat's input like
// keys, so the replay keeps what it held and plays the same game again, and
// its portrait says it is a bot.

#include "app/Game.hpp"
#include "app/GuiContext.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "input/InputManager.hpp"
#include "states/GameStateManager.hpp"
#include "states/ScreenId.hpp"
#include "support/ScriptedDevice.hpp"
#include "support/StartedGame.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace
{

class LiveBotTest : public StartedGame
{
};

std::string withBotOnSeatTwo(std::string settings)
{
    const std::string off = "player2.bot = OFF";
    settings.replace(settings.find(off), off.size(), "player2.bot = HARD");
    return settings;
}

TEST_F(LiveBotTest, PlaysItsSeatThroughTheReplayAndWearsABadge)
{
    // Nobody touches a key: whatever seat 2 does, the bot does.
    InputManager::getInstance()->setDevice(std::make_shared<ScriptedDevice>());
    start(withBotOnSeatTwo(defaultSettingsText()));
    game->seedSource = [] { return std::uint64_t{0xB07}; };
    enter(ScreenId::Play);

    bool badge = false;
    for (const auto& widget : getGuiContext().gui->getWidgets())
    {
        if (auto label = std::dynamic_pointer_cast<gui::Label>(widget))
            badge = badge || label->getText() == "BOT HARD";
    }
    EXPECT_TRUE(badge) << "no portrait says BOT HARD";

    constexpr int steps = 600;
    auto* states = GameStateManager::getInstance();
    for (int step = 0; step < steps && states->isCurrent(ScreenId::Play); ++step)
        game->stepSimulation();
    const Replay recorded = game->session.replay;
    // The world as its last step left it: the round's end then turns to the
    // tally, which puts the arena's objects away.
    const std::uint64_t liveChecksum = game->session.simulation.latestChecksum;
    ASSERT_FALSE(recorded.steps.empty());
    int botMoves = 0;
    for (const StepInputs& inputs : recorded.steps)
    {
        EXPECT_EQ(inputs[0], SeatInput()) << "player 1 has nobody at the keys";
        botMoves += inputs[1] != SeatInput() ? 1 : 0;
    }
    EXPECT_GT(botMoves, 0) << "the bot never moved";

    // The recorded inputs alone play the same game.
    Simulation& simulation = game->session.simulation;
    simulation.start(recorded.seed);
    for (const StepInputs& inputs : recorded.steps)
        simulation.advance(inputs);
    EXPECT_EQ(simulation.checksum(), liveChecksum);
}

} // namespace
