#include "states/GameStateManager.hpp"

#include "app/GuiContext.hpp"
#include "gui/Group.hpp"
#include "gui/Gui.hpp"
#include "gui/Widget.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "states/CreditsState.hpp"
#include "states/DeathState.hpp"
#include "states/GameState.hpp"
#include "states/MainMenuState.hpp"
#include "states/OptionsState.hpp"
#include "states/PauseState.hpp"
#include "states/PlayState.hpp"
#include "support/StartedGame.hpp"

#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using GameStateManagerTest = StartedGame;

// The options screen as the game builds it, counting its entries.
class CountingOptionsState : public OptionsState
{
public:
    bool init(Game& game) override
    {
        ++inits;
        gameSeen = &game;
        return OptionsState::init(game);
    }

    int inits = 0;
    Game* gameSeen = nullptr;
};

std::vector<std::shared_ptr<gui::Widget>> widgets()
{
    return getGuiContext().gui->getWidgets();
}

std::vector<bool> activeFlags()
{
    std::vector<bool> flags;
    for (const auto& object : GameObjectManager::getInstance()->objects)
        flags.push_back(object->active);
    return flags;
}

std::vector<std::string> activeNames()
{
    std::vector<std::string> names;
    for (const auto& object : GameObjectManager::getInstance()->objects)
    {
        if (object->active)
            names.push_back(object->name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(GameStateManagerBeforeStartTest, NoStateIsCurrentBeforeTheGameStarts)
{
    auto* states = GameStateManager::getInstance();
    EXPECT_EQ(states->current, nullptr);
    EXPECT_EQ(states->getCurrentStateName(), "");
    // An unknown name changes nothing, even then.
    states->changeState("Nowhere");
    EXPECT_EQ(states->current, nullptr);
}

TEST(GameStateManagerBeforeStartTest, AScreenNeverEnteredIgnoresTheCommandsAndStepsThatWouldLeaveIt)
{
    // Nothing but the screens themselves: no game, no GUI, no objects.
    auto credits = std::make_shared<CreditsState>();
    auto death = std::make_shared<DeathState>();
    auto options = std::make_shared<OptionsState>();
    auto pause = std::make_shared<PauseState>();
    auto play = std::make_shared<PlayState>();

    sf::Event lostFocus{};
    lostFocus.type = sf::Event::LostFocus;
    sf::Event keyT{};
    keyT.type = sf::Event::KeyPressed;
    keyT.key.code = sf::Keyboard::T;

    const std::vector<std::shared_ptr<GameState>> screens = {credits, death, options, pause, play};
    for (const auto& screen : screens)
    {
        screen->update(DeathState::idleLimit);
        screen->handleEvent(lostFocus);
        for (MenuCommand command : {MenuCommand::Back, MenuCommand::Pause, MenuCommand::Press})
            screen->menuCommand(command);
    }
    pause->resume();
    // A cap cannot wait for a key on a screen that shows none.
    options->startRebinding("player1", "up", gui::Group::create());
    EXPECT_FALSE(options->isRebinding());
    options->handleEvent(keyT);

    EXPECT_FALSE(play->allPlayersDead);
    EXPECT_EQ(GameStateManager::getInstance()->current, nullptr);
}

TEST_F(GameStateManagerTest, StartUpEntersTheMainMenuWithItsPictureMusicAndFourButtons)
{
    start();
    auto* states = GameStateManager::getInstance();
    EXPECT_EQ(states->game, game.get());
    EXPECT_EQ(states->getCurrentStateName(), "MainMenuState");
    EXPECT_EQ(widgets().size(), 4u);
    for (const auto& object : GameObjectManager::getInstance()->objects)
        EXPECT_EQ(object->active, (object->type & ObjectType::Menu) != 0) << object->name;
}

TEST_F(GameStateManagerTest, NamesAreExactAndTheCurrentStatesOwnNameDoesNothing)
{
    start();
    auto* states = GameStateManager::getInstance();
    const auto menuWidgets = widgets();

    // Neither a near miss nor the current state runs any init: the menu's
    // buttons are the very same widgets.
    for (const char* name : {"MainMenuState", "mainmenustate", "playstate", "PLAYSTATE", "Play", "", "PlayState "})
    {
        states->changeState(name);
        EXPECT_EQ(states->getCurrentStateName(), "MainMenuState") << '"' << name << '"';
        EXPECT_EQ(widgets(), menuWidgets) << '"' << name << '"';
    }

    states->changeState("PlayState");
    ASSERT_EQ(states->getCurrentStateName(), "PlayState");
    const auto playWidgets = widgets();
    const auto label = states->playState->topLeftLabel;
    states->changeState("PlayState");
    EXPECT_EQ(widgets(), playWidgets);
    EXPECT_EQ(states->playState->topLeftLabel, label);
}

TEST_F(GameStateManagerTest, EveryNameReachesItsState)
{
    start();
    auto* states = GameStateManager::getInstance();
    const std::vector<std::pair<std::string, std::shared_ptr<GameState>>> cases = {
        {"PlayState", states->playState},         {"OptionsState", states->optionsState},
        {"CreditsState", states->creditsState},   {"PauseState", states->pauseState},
        {"DeathState", states->deathState},       {"MainMenuState", states->mainMenuState},
    };
    for (const auto& [name, state] : cases)
    {
        states->changeState(name);
        EXPECT_EQ(states->current, state) << name;
        EXPECT_EQ(states->getCurrentStateName(), name);
    }
}

TEST_F(GameStateManagerTest, TheOptionsScreenIsEnteredOnceWithTheStartedGame)
{
    start();
    auto* states = GameStateManager::getInstance();
    auto options = std::make_shared<CountingOptionsState>();
    states->optionsState = options;

    states->changeState("OptionsState");
    states->changeState("OptionsState");

    EXPECT_EQ(options->inits, 1);
    EXPECT_EQ(options->gameSeen, game.get());
    EXPECT_EQ(states->getCurrentStateName(), "OptionsState");
    // The back button, the four option rows, the players area and the line
    // that tells why a key was refused.
    EXPECT_EQ(widgets().size(), 7u);
    EXPECT_EQ(activeNames(), (std::vector<std::string>{"Jukebox", "Options"}));
}

TEST_F(GameStateManagerTest, ThePauseLeavesEveryObjectAsItWasAndLaysItsOverlayOverThePlayScreen)
{
    start();
    auto* states = GameStateManager::getInstance();
    states->changeState("PlayState");
    // A state of things no screen would make by itself.
    auto& objects = GameObjectManager::getInstance()->objects;
    for (std::size_t i = 0; i < objects.size(); i += 3)
        objects[i]->active = !objects[i]->active;
    const auto flags = activeFlags();
    const auto shown = widgets();

    states->changeState("PauseState");
    EXPECT_EQ(states->getCurrentStateName(), "PauseState");
    EXPECT_EQ(activeFlags(), flags);
    // The play screen's widgets stay, under the veil and the two buttons.
    const auto paused = widgets();
    ASSERT_EQ(paused.size(), shown.size() + 3);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), paused.begin()));

    // Resuming takes the overlay away and starts no new game.
    states->pauseState->resume();
    EXPECT_EQ(states->getCurrentStateName(), "PlayState");
    EXPECT_EQ(activeFlags(), flags);
    EXPECT_EQ(widgets(), shown);
}

TEST_F(GameStateManagerTest, TheCreditsShowOnlyTheirPictureAndTheMainMenuAfterAGameOnlyItsOwn)
{
    start();
    auto* states = GameStateManager::getInstance();
    states->changeState("PlayState");

    states->changeState("CreditsState");
    EXPECT_EQ(activeNames(), std::vector<std::string>{"Credits"});
    EXPECT_EQ(widgets().size(), 1u);

    states->changeState("PlayState");
    states->changeState("MainMenuState");
    EXPECT_EQ(widgets().size(), 4u);
    for (const auto& object : GameObjectManager::getInstance()->objects)
        EXPECT_EQ(object->active, (object->type & ObjectType::Menu) != 0) << object->name;
}
