/*
 * Sets up a Game by hand for each row of a table and asks needsDrawing whether this frame has to
 * be drawn. The states come from the shared GameStateManager: a row puts one of them on its stack,
 * sets the game's redraw flag and last drawn state, and passes the events and the two times as
 * arguments. No main loop runs, so the times are plain numbers taken from the row.
 */
#include "app/Game.hpp"

#include "states/CreditsState.hpp"
#include "states/GameState.hpp"
#include "states/GameStateManager.hpp"
#include "states/MainMenuState.hpp"
#include "states/OptionsState.hpp"
#include "states/PlayState.hpp"
#include "support/ProcessDisplay.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Below the quarter of a second after which a still screen is refreshed, so time alone gives no
// reason to draw.
const sf::Time justDrawn = sf::milliseconds(10);
const sf::Time longAgo = sf::seconds(5);

} // namespace

TEST(StillScreenTest, StillScreensAreDrawnOnlyOnChangeOrRefreshAndPlayEveryFrame)
{
    useProcessDisplay();
    GameStateManager* states = GameStateManager::getInstance();
    const std::shared_ptr<GameState> menu = states->mainMenuState;
    const std::shared_ptr<GameState> options = states->optionsState;
    const std::shared_ptr<GameState> credits = states->creditsState;
    const std::shared_ptr<GameState> play = states->playState;

    // A game whose screen was drawn a moment ago, in a window that has long
    // been open, unless a case says otherwise.
    struct Case
    {
        const char* description;
        std::shared_ptr<GameState> screen;
        bool hadEvents;
        bool redrawRequested;
        bool otherScreenDrawn;
        sf::Time sinceDrawn;
        sf::Time sinceWindowCreated;
        bool drawn;
    };
    const Case cases[] = {
        {"main menu, nothing happened", menu, false, false, false, justDrawn, longAgo, false},
        {"options, nothing happened", options, false, false, false, justDrawn, longAgo, false},
        {"credits, nothing happened", credits, false, false, false, justDrawn, longAgo, false},
        {"an event (a key, the mouse, a resize)", menu, true, false, false, justDrawn, longAgo, true},
        {"a change asked for without an event", options, false, true, false, justDrawn, longAgo, true},
        {"the screen has just changed", menu, false, false, true, justDrawn, longAgo, true},
        {"a quarter of a second since the last", credits, false, false, false, sf::milliseconds(250), longAgo, true},
        {"just under a quarter of a second", credits, false, false, false, sf::milliseconds(249), longAgo, false},
        {"a window that may not be mapped yet", menu, false, false, false, justDrawn, sf::milliseconds(900), true},
        {"play, nothing happened", play, false, false, false, justDrawn, longAgo, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        Game game;
        game.gameStateManager = states;
        states->stack = {c.screen};
        game.redrawRequested = c.redrawRequested;
        // A pointer that differs from the state on the stack stands for a screen change. The play
        // state serves as the other one, so a row that sets this flag needs a screen other than
        // play.
        game.drawnState = c.otherScreenDrawn ? play.get() : c.screen.get();
        EXPECT_EQ(game.needsDrawing(c.hadEvents, c.sinceDrawn, c.sinceWindowCreated), c.drawn);
    }
    // The manager outlives the test; without this the last row's state would stay on its stack.
    states->stack.clear();
}
