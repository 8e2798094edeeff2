#include "states/GameStateManager.hpp"
#include "states/LevelPickerState.hpp"

#include "app/GuiContext.hpp"
#include "gameplay/PlayerController.hpp"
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
#include "input/InputManager.hpp"
#include "support/GuiEvents.hpp"
#include "support/ScriptedDevice.hpp"
#include "support/StartedGame.hpp"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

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
    bool init(const ScreenContext& screenContext) override
    {
        ++inits;
        contextSeen = &screenContext;
        return OptionsState::init(screenContext);
    }

    int inits = 0;
    const ScreenContext* contextSeen = nullptr;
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

TEST(GameStateManagerBeforeStartTest, NoStateIsCurrentBeforeTheGameStartsAndRequestsWait)
{
    auto* states = GameStateManager::getInstance();
    EXPECT_EQ(states->current(), nullptr);
    EXPECT_FALSE(states->isCurrent(ScreenId::MainMenu));
    // Nothing could be entered yet: no game, no GUI, no objects.
    states->replace(ScreenId::Play);
    states->push(ScreenId::Pause);
    states->pop();
    states->applyRequests();
    EXPECT_EQ(states->current(), nullptr);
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
    GameStateManager::getInstance()->applyRequests();
    // A cap cannot wait for a key on a screen that shows none.
    options->startRebinding("player1", "up", gui::Group::create());
    EXPECT_FALSE(options->isRebinding());
    options->handleEvent(keyT);

    EXPECT_FALSE(play->allPlayersDead);
    EXPECT_EQ(GameStateManager::getInstance()->current(), nullptr);
}

TEST_F(GameStateManagerTest, StartUpEntersTheMainMenuWithItsPictureMusicAndFiveButtons)
{
    start();
    auto* states = GameStateManager::getInstance();
    EXPECT_EQ(states->stack, std::vector<std::shared_ptr<GameState>>{states->mainMenuState});
    EXPECT_EQ(states->context.gameObjectManager, game->gameObjectManager);
    EXPECT_EQ(states->context.gui, getGuiContext().gui.get());
    EXPECT_EQ(widgets().size(), 5u);
    for (const auto& object : GameObjectManager::getInstance()->objects)
        EXPECT_EQ(object->active, (object->type & ObjectType::Menu) != 0) << object->name;
}

TEST_F(GameStateManagerTest, TheCurrentScreenAloneIsNotEnteredAgainNorAShownScreenPushedAgain)
{
    start();
    auto* states = GameStateManager::getInstance();
    const auto menuWidgets = widgets();

    // No init runs: the menu's buttons are the very same widgets.
    enter(ScreenId::MainMenu);
    EXPECT_TRUE(states->isCurrent(ScreenId::MainMenu));
    EXPECT_EQ(widgets(), menuWidgets);

    enter(ScreenId::Play);
    ASSERT_TRUE(states->isCurrent(ScreenId::Play));
    const auto playWidgets = widgets();
    const auto label = states->playState->topLeftLabel;
    enter(ScreenId::Play);
    states->push(ScreenId::Play);
    states->applyRequests();
    EXPECT_EQ(states->stack, std::vector<std::shared_ptr<GameState>>{states->playState});
    EXPECT_EQ(widgets(), playWidgets);
    EXPECT_EQ(states->playState->topLeftLabel, label);

    // Over the play screen the pause is pushed once, and the last screen
    // cannot be popped.
    states->push(ScreenId::Pause);
    states->push(ScreenId::Pause);
    states->applyRequests();
    EXPECT_EQ(states->stack, (std::vector<std::shared_ptr<GameState>>{states->playState, states->pauseState}));
    states->pop();
    states->pop();
    states->applyRequests();
    EXPECT_EQ(states->stack, std::vector<std::shared_ptr<GameState>>{states->playState});
    EXPECT_EQ(widgets(), playWidgets);
}

TEST_F(GameStateManagerTest, EveryScreenIdReachesItsScreen)
{
    start();
    auto* states = GameStateManager::getInstance();
    const std::vector<std::pair<ScreenId, std::shared_ptr<GameState>>> cases = {
        {ScreenId::Play, states->playState},       {ScreenId::Options, states->optionsState},
        {ScreenId::Credits, states->creditsState}, {ScreenId::Pause, states->pauseState},
        {ScreenId::Death, states->deathState},     {ScreenId::MainMenu, states->mainMenuState},
        {ScreenId::LevelPicker, states->levelPickerState},
    };
    for (const auto& [id, state] : cases)
    {
        enter(id);
        EXPECT_EQ(states->current(), state.get()) << static_cast<int>(id);
        EXPECT_TRUE(states->isCurrent(id)) << static_cast<int>(id);
    }
}

TEST_F(GameStateManagerTest, RequestsWaitUntilTheyAreCarriedOutInTheOrderMade)
{
    start();
    auto* states = GameStateManager::getInstance();
    auto options = std::make_shared<CountingOptionsState>();
    states->optionsState = options;
    const auto menuWidgets = widgets();

    // Pressing a button asks; the menu and its buttons stay until the
    // request is carried out.
    gui::Gui& gui = *getGuiContext().gui;
    gui.moveFocus(gui::FocusDirection::Down);
    gui.pressFocused();
    EXPECT_TRUE(states->isCurrent(ScreenId::MainMenu));
    EXPECT_EQ(widgets(), menuWidgets);
    EXPECT_EQ(options->inits, 0);

    // Each in turn: the options, the main menu again, then play.
    states->replace(ScreenId::MainMenu);
    states->replace(ScreenId::Play);
    states->applyRequests();
    EXPECT_EQ(options->inits, 1);
    EXPECT_TRUE(states->isCurrent(ScreenId::Play));
    EXPECT_EQ(states->stack.size(), 1u);
}

TEST_F(GameStateManagerTest, TheOptionsScreenIsEnteredOnceWithTheStartedGame)
{
    start();
    auto* states = GameStateManager::getInstance();
    auto options = std::make_shared<CountingOptionsState>();
    states->optionsState = options;

    enter(ScreenId::Options);
    enter(ScreenId::Options);

    EXPECT_EQ(options->inits, 1);
    EXPECT_EQ(options->contextSeen, &states->context);
    EXPECT_TRUE(states->isCurrent(ScreenId::Options));
    // The back button, the six option rows and the plate under the match's,
    // the players area and the line that tells why a key was refused.
    EXPECT_EQ(widgets().size(), 10u);
    EXPECT_EQ(activeNames(), (std::vector<std::string>{"Jukebox", "Options"}));
}

TEST_F(GameStateManagerTest, ThePauseLeavesEveryObjectAsItWasAndLaysItsOverlayOverThePlayScreen)
{
    start();
    auto* states = GameStateManager::getInstance();
    enter(ScreenId::Play);
    // A state of things no screen would make by itself.
    auto& objects = GameObjectManager::getInstance()->objects;
    for (std::size_t i = 0; i < objects.size(); i += 3)
        objects[i]->active = !objects[i]->active;
    const auto flags = activeFlags();
    const auto shown = widgets();

    states->push(ScreenId::Pause);
    states->applyRequests();
    EXPECT_TRUE(states->isCurrent(ScreenId::Pause));
    EXPECT_EQ(activeFlags(), flags);
    // The play screen's widgets stay, under the veil, the plate and the two buttons.
    const auto paused = widgets();
    ASSERT_EQ(paused.size(), shown.size() + 4);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), paused.begin()));

    // Resuming takes the overlay away and starts no new game.
    states->pauseState->resume();
    states->applyRequests();
    EXPECT_TRUE(states->isCurrent(ScreenId::Play));
    EXPECT_EQ(activeFlags(), flags);
    EXPECT_EQ(widgets(), shown);

    // Leaving the pause for the main menu takes the game away too.
    states->push(ScreenId::Pause);
    states->applyRequests();
    states->replace(ScreenId::MainMenu);
    states->applyRequests();
    EXPECT_EQ(states->stack, std::vector<std::shared_ptr<GameState>>{states->mainMenuState});
    EXPECT_EQ(widgets().size(), 5u);
}

TEST_F(GameStateManagerTest, TheCreditsShowOnlyTheirPictureAndTheMainMenuAfterAGameOnlyItsOwn)
{
    start();
    enter(ScreenId::Play);

    enter(ScreenId::Credits);
    EXPECT_EQ(activeNames(), std::vector<std::string>{"Credits"});
    EXPECT_EQ(widgets().size(), 1u);

    enter(ScreenId::Play);
    enter(ScreenId::MainMenu);
    EXPECT_EQ(widgets().size(), 5u);
    for (const auto& object : GameObjectManager::getInstance()->objects)
        EXPECT_EQ(object->active, (object->type & ObjectType::Menu) != 0) << object->name;
}

namespace
{

// The play screen as the game builds it, counting the events it is offered.
class CountingPlayState : public PlayState
{
public:
    bool handleEvent(const sf::Event& event) override
    {
        ++events;
        return PlayState::handleEvent(event);
    }

    int events = 0;
};

sf::Event eventOf(sf::Event::EventType type)
{
    sf::Event event{};
    event.type = type;
    return event;
}

} // namespace

TEST_F(GameStateManagerTest, ThePauseKeepsKeysAndTheFocusFromTheGameButTheMouseReachesItsButtons)
{
    start();
    auto* states = GameStateManager::getInstance();
    auto play = std::make_shared<CountingPlayState>();
    states->playState = play;
    enter(ScreenId::Play);
    states->push(ScreenId::Pause);
    states->applyRequests();

    sf::Event keyT = eventOf(sf::Event::KeyPressed);
    keyT.key.code = sf::Keyboard::T;
    for (const sf::Event& event : {keyT, eventOf(sf::Event::LostFocus), eventOf(sf::Event::GainedFocus)})
        game->handleEvent(event);
    EXPECT_EQ(play->events, 0);
    EXPECT_EQ(states->stack.size(), 2u);

    // A click on Resume passes the play screen, which does nothing with it,
    // and reaches the button; the game goes on once the click is over.
    const sf::FloatRect resume = states->pauseState->overlay.at(2)->getAbsoluteBounds();
    const sf::Vector2i pixel =
        game->window.mapCoordsToPixel({resume.left + resume.width / 2, resume.top + resume.height / 2});
    const int x = pixel.x;
    const int y = pixel.y;
    for (const sf::Event& event : {mouseMove(x, y), mousePress(x, y), mouseRelease(x, y)})
        game->handleEvent(event);
    EXPECT_EQ(play->events, 3);
    EXPECT_EQ(states->stack, std::vector<std::shared_ptr<GameState>>{play});
}

// The pause holds the world: a key held under it walks once play goes on,
// a dash pressed under it is gone by then.
TEST_F(GameStateManagerTest, ThePauseHoldsThePlayersAndADashPressedUnderItIsGoneWhenPlayGoesOn)
{
    auto keys = std::make_shared<ScriptedDevice>();
    InputManager::getInstance()->setDevice(keys);
    start();
    auto* states = GameStateManager::getInstance();
    enter(ScreenId::Play);
    auto player = GameObjectManager::getInstance()->getPlayers().front();
    auto controller = player->getComponent<PlayerController>();
    states->push(ScreenId::Pause);
    states->applyRequests();

    const sf::Vector2f before = player->getPosition();
    keys->keysDown = {sf::Keyboard::D, sf::Keyboard::LShift};
    for (int step = 0; step < 3; ++step)
        game->stepSimulation();
    EXPECT_EQ(player->getPosition(), before);
    EXPECT_FALSE(controller->dashing);

    states->pop();
    states->applyRequests();
    // The first step steers, the next moves.
    game->stepSimulation();
    game->stepSimulation();
    EXPECT_GT(player->getPosition().x, before.x) << "the key held under the pause walks";
    EXPECT_FALSE(controller->dashing) << "the dash pressed under the pause is gone";
}
