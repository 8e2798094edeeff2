#include "app/GuiContext.hpp"
#include "core/Debug.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "gameplay/SpawnerController.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Group.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "gui/Slider.hpp"
#include "input/InputManager.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "simulation/Match.hpp"
#include "states/DeathState.hpp"
#include "states/GameStateManager.hpp"
#include "states/KeyCaption.hpp"
#include "states/OptionsState.hpp"
#include "states/PauseState.hpp"
#include "states/PlayState.hpp"
#include "support/GameTree.hpp"
#include "support/ScriptedDevice.hpp"
#include "support/StartedGame.hpp"

#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

sf::Event keyPress(sf::Keyboard::Key key)
{
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = key;
    return event;
}

sf::Event plainEvent(sf::Event::EventType type)
{
    sf::Event event{};
    event.type = type;
    return event;
}

// The real game in the test's process, its gamepads scripted through the
// input registry's device.
class CouchPlayStatesTest : public StartedGame
{
protected:
    void startWith(const std::string& settings, const std::string& map = "")
    {
        InputManager::getInstance()->setDevice(device);
        start(settings, map);
        states = GameStateManager::getInstance();
        // The new window's own events (it takes the focus, loses it and
        // takes it again) reach the main menu, not a game that would pause.
        runFrames(2);
    }

    gui::Gui& gui() { return *getGuiContext().gui; }

    // Frames as the game runs them: events, input, the gamepads' menu
    // controls, the world and the screen.
    void runFrames(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            game->runFrame();
    }

    // A button pressed and let go on the gamepad, one frame each.
    void tapButton(unsigned gamepad, unsigned button)
    {
        device->buttonsDown.insert({gamepad, button});
        runFrames();
        device->buttonsDown.erase({gamepad, button});
        runFrames();
    }

    void tapAxis(unsigned gamepad, sf::Joystick::Axis axis, float position)
    {
        device->axes[{gamepad, axis}] = position;
        runFrames();
        device->axes.erase({gamepad, axis});
        runFrames();
    }

    std::shared_ptr<ScriptedDevice> device = std::make_shared<ScriptedDevice>();
    GameStateManager* states = nullptr;
};

std::string withTwoPlayers()
{
    return defaultSettingsText();
}

std::string withGamepadForPlayerOne()
{
    std::string settings = defaultSettingsText();
    const std::string flag = "player1.useController = FALSE";
    settings.replace(settings.find(flag), flag.size(), "player1.useController = TRUE");
    return settings;
}

std::size_t countInLog(const GameTree& tree, const std::string& part)
{
    const std::string log = tree.readLog();
    std::size_t found = 0;
    for (std::size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1))
        ++found;
    return found;
}

} // namespace

TEST_F(CouchPlayStatesTest, AGamepadMovesThroughTheMainMenuPressesAndGoesBack)
{
    device->connected = {2};
    startWith(withTwoPlayers());
    runFrames();
    auto play = gui().getFocusedWidget();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play, gui().getWidgets().front());

    // The d-pad down, then the stick down and up again: Options.
    tapAxis(2, sf::Joystick::PovY, 100);
    EXPECT_EQ(gui().getFocusedWidget(), gui().getWidgets().at(1));
    tapAxis(2, sf::Joystick::Y, 100);
    tapAxis(2, sf::Joystick::Y, -100);
    EXPECT_EQ(gui().getFocusedWidget(), gui().getWidgets().at(1));

    tapButton(2, 0);
    EXPECT_TRUE(states->isCurrent(ScreenId::Options));
    // The back button has the focus; the slider is three controls down
    // (past fullscreen and rumble) and takes Right as a step.
    tapAxis(2, sf::Joystick::PovY, 100);
    tapAxis(2, sf::Joystick::PovY, 100);
    tapAxis(2, sf::Joystick::PovY, 100);
    auto slider = std::dynamic_pointer_cast<gui::Slider>(gui().getFocusedWidget());
    ASSERT_NE(slider, nullptr);
    tapAxis(2, sf::Joystick::PovX, 100);
    EXPECT_EQ(SettingsManager::getInstance()->getVolume(), 51u);

    tapButton(2, 1);
    EXPECT_TRUE(states->isCurrent(ScreenId::MainMenu));
    EXPECT_EQ(gui().getFocusedWidget(), gui().getWidgets().front());
}

TEST_F(CouchPlayStatesTest, StartPausesTheWorldAndAgainCarriesOnWithTheSameGame)
{
    device->connected = {0};
    startWith(withTwoPlayers());
    enter(ScreenId::Play);
    auto player = GameObjectManager::getInstance()->getPlayers().front();
    auto score = player->getComponent<ScoreComponent>();
    score->score = 5;
    player->getComponent<RigidBodyComponent>()->velocity = sf::Vector2f(300, 0);
    runFrames(3);
    ASSERT_TRUE(states->isCurrent(ScreenId::Play));

    tapButton(0, 7);
    ASSERT_TRUE(states->isCurrent(ScreenId::Pause));
    const sf::Vector2f position = player->getPosition();
    const float elapsed = score->elapsed;
    runFrames(5);
    EXPECT_EQ(player->getPosition(), position);
    EXPECT_EQ(score->elapsed, elapsed);

    tapButton(0, 7);
    EXPECT_TRUE(states->isCurrent(ScreenId::Play));
    EXPECT_EQ(score->score >= 5, true);
    runFrames(3);
    EXPECT_NE(player->getPosition(), position);
}

TEST_F(CouchPlayStatesTest, LosingTheWindowsFocusOrPressingPPausesAndTheOverlayButtonsWork)
{
    startWith(withTwoPlayers());
    enter(ScreenId::Play);
    send(plainEvent(sf::Event::LostFocus));
    ASSERT_TRUE(states->isCurrent(ScreenId::Pause));
    // Losing it again while paused changes nothing.
    send(plainEvent(sf::Event::LostFocus));
    EXPECT_TRUE(states->isCurrent(ScreenId::Pause));

    // Resume has the focus; Down and Return take Main menu.
    send(keyPress(sf::Keyboard::Enter));
    ASSERT_TRUE(states->isCurrent(ScreenId::Play));
    send(keyPress(sf::Keyboard::P));
    ASSERT_TRUE(states->isCurrent(ScreenId::Pause));
    send(keyPress(sf::Keyboard::Down));
    send(keyPress(sf::Keyboard::Enter));
    EXPECT_TRUE(states->isCurrent(ScreenId::MainMenu));
}

TEST_F(CouchPlayStatesTest, TheResultsRankByTimeSurvivedRetryPlaysAndIdleTimeReturnsToTheMenu)
{
    startWith(withTwoPlayers());
    auto players = GameObjectManager::getInstance()->getPlayers();
    // The level's four seats, two of them in play.
    ASSERT_EQ(players.size(), 4u);
    // Shown as each result reads: place, score, time survived.
    auto resultTexts = [this] {
        std::vector<std::string> texts;
        for (const auto& widget : gui().getWidgets())
        {
            if (auto label = std::dynamic_pointer_cast<gui::Label>(widget))
                texts.push_back(label->getText());
        }
        return texts;
    };
    struct Ending
    {
        const char* what;
        int scores[2];
        int steps[2];
        std::vector<std::size_t> order;
        std::vector<std::string> texts;
    };
    const Ending endings[] = {
        {"the second lived longer", {7, 12}, {700, 1100}, {1, 0}, {"1st", "12", "18.3 s", "2nd", "7", "11.6 s"}},
        // A point comes only every so often: four steps more make no
        // point more, but the longer life still comes first.
        {"the same score, four steps apart", {7, 7}, {430, 434}, {1, 0}, {"1st", "7", "7.2 s", "2nd", "7", "7.1 s"}},
        {"both down on one step", {1, 1}, {59, 59}, {0, 1}, {"1st (tie)", "1", "0.9 s", "1st (tie)", "1", "0.9 s"}},
    };
    for (const Ending& ending : endings)
    {
        enter(ScreenId::MainMenu);
        enter(ScreenId::Play);
        for (std::size_t p = 0; p < 2; ++p)
        {
            auto score = players[p]->getComponent<ScoreComponent>();
            score->score = ending.scores[p];
            score->stepsSurvived = ending.steps[p];
            players[p]->active = false;
        }
        // The results of the round just played, as the match's end shows them.
        enter(ScreenId::Death);

        const auto& results = states->deathState->results;
        ASSERT_EQ(results.size(), 2u) << ending.what;
        EXPECT_EQ(results[0].player, ending.order[0]) << ending.what;
        EXPECT_EQ(results[1].player, ending.order[1]) << ending.what;
        // Under the title: no match was played to a winner here.
        std::vector<std::string> shown{"Every player has fallen"};
        shown.insert(shown.end(), ending.texts.begin(), ending.texts.end());
        EXPECT_EQ(resultTexts(), shown) << ending.what;
    }
    EXPECT_TRUE(GameObjectManager::getInstance()->findObject("Gameover")->active);

    // Input keeps the results up; left alone they give way to the menu.
    updateScreen(DeathState::idleLimit - 1);
    send(plainEvent(sf::Event::MouseMoved));
    updateScreen(DeathState::idleLimit - 1);
    send(keyPress(sf::Keyboard::Right));
    updateScreen(DeathState::idleLimit - 1);
    EXPECT_TRUE(states->isCurrent(ScreenId::Death));
    // A movement key held on from the game is no such input.
    send(keyPress(sf::Keyboard::D));
    updateScreen(1.5f);
    EXPECT_TRUE(states->isCurrent(ScreenId::MainMenu));

    // Retry has the focus and starts a new game at once.
    enter(ScreenId::Death);
    send(keyPress(sf::Keyboard::Space));
    EXPECT_TRUE(states->isCurrent(ScreenId::Play));
    EXPECT_TRUE(players[0]->active);
    EXPECT_EQ(players[1]->getComponent<ScoreComponent>()->score, 0);
}

// Nothing of the last game reaches the next: a player who dashed just
// before dying can dash at once, spawners fire and change pattern as at the
// first start, and nothing flies.
TEST(ResultsHeadingTest, NamesTheMatchsWinnerAndOtherwiseSaysEveryoneFell)
{
    const SeatKind E = SeatKind::Empty;
    const SeatKind K = SeatKind::Keys;
    Match duel;
    duel.start({K, E, K, E}, 1);
    EXPECT_EQ(DeathState::heading(duel), "Every player has fallen");
    duel.endRound({false, false, true, false});
    EXPECT_EQ(DeathState::heading(duel), "Player 3 wins the match");

    Match alone;
    alone.start({K, E, E, E}, 3);
    alone.endRound({});
    EXPECT_EQ(DeathState::heading(alone), "Every player has fallen");
    // A replay watched on its own has no match behind it.
    EXPECT_EQ(DeathState::heading(Match()), "Every player has fallen");
}

TEST_F(CouchPlayStatesTest, RetryStartsEveryPlayerAndSpawnerAsTheFirstGameStarted)
{
    startWith(withTwoPlayers());
    enter(ScreenId::Play);
    auto* objects = GameObjectManager::getInstance();
    auto players = objects->getPlayers();
    std::vector<std::shared_ptr<SpawnerController>> spawners;
    for (const auto& object : objects->objects)
    {
        if (auto spawner = object->getComponent<SpawnerController>())
            spawners.push_back(spawner);
    }
    ASSERT_FALSE(spawners.empty());

    // Late in a game: a dash just made, spawners well into their timers and
    // aiming, bullets in flight; then everyone is hit.
    for (int step = 0; step < 30; ++step)
        game->stepSimulation();
    BulletPool& bullets = PhysicsManager::getInstance()->bullets;
    const std::size_t flying = bullets.fire({500, 500}, {1, 0});
    bullets.velocityX[flying] = 900;
    auto controller = players[0]->getComponent<PlayerController>();
    device->keysDown = {sf::Keyboard::D, sf::Keyboard::LShift};
    game->stepSimulation();
    ASSERT_TRUE(controller->dashing);
    for (const auto& spawner : spawners)
    {
        spawner->patternTimer = 9.5f;
        spawner->fireTimer = 9.9f;
        spawner->target = players[1];
    }
    for (const auto& player : players)
        player->active = false;
    device->keysDown.clear();
    game->stepSimulation();
    enter(ScreenId::Death);

    send(keyPress(sf::Keyboard::Space));
    ASSERT_TRUE(states->isCurrent(ScreenId::Play));
    for (const auto& player : players)
    {
        auto again = player->getComponent<PlayerController>();
        EXPECT_FLOAT_EQ(again->dashTimer, again->dashCooldown) << player->name;
        EXPECT_FALSE(again->dashing) << player->name;
        EXPECT_TRUE(again->shoved.empty()) << player->name;
        EXPECT_EQ(again->direction, sf::Vector2f(0, 0)) << player->name;
        EXPECT_TRUE(player->getComponent<RigidBodyComponent>()->impulses.empty()) << player->name;
        EXPECT_EQ(player->getComponent<ScoreComponent>()->stepsSurvived, 0) << player->name;
    }
    for (const auto& spawner : spawners)
    {
        EXPECT_EQ(spawner->patternTimer, 0);
        // Behind by the countdown, during which they hold fire.
        EXPECT_GE(spawner->fireTimer, -static_cast<float>(PlayState::countdownSteps) * Simulation::stepTime);
        EXPECT_LT(spawner->fireTimer, spawner->fireInterval);
        EXPECT_FALSE(spawner->target);
    }
    for (const auto& bullet : objects->bullets)
        EXPECT_FALSE(bullet->active);
    EXPECT_EQ(bullets.velocityX[flying], 0);
    EXPECT_EQ(bullets.accelerationX[flying], 0);
    EXPECT_EQ(bullets.next, 0u);

    // The first step of the new game already dashes.
    device->keysDown = {sf::Keyboard::D, sf::Keyboard::LShift};
    game->stepSimulation();
    EXPECT_TRUE(controller->dashing);
}

TEST_F(CouchPlayStatesTest, AGamepadConnectedDuringPlayIsUsedAtOnceAndAPulledOneFallsBackToTheKeys)
{
    startWith(withGamepadForPlayerOne());
    enter(ScreenId::Play);
    auto* input = InputManager::getInstance();
    auto player = GameObjectManager::getInstance()->getPlayers().front();
    auto controller = player->getComponent<PlayerController>();
    const std::string fallback = "Player 1 has no gamepad: plays with the keyboard until one is connected";
    const std::size_t fallbacksAtStart = countInLog(*tree, fallback);
    EXPECT_GE(fallbacksAtStart, 1u);
    EXPECT_EQ(input->keyOwners.at(sf::Keyboard::W), 0);

    // Plugged in: the game hears of it as an event and the next step polls it.
    device->connected = {1};
    input->controllerConnected(1);
    EXPECT_EQ(input->controllerOf.at(0), 1u);
    EXPECT_EQ(input->keyOwners.count(sf::Keyboard::W), 0u);
    device->axes[{1, sf::Joystick::X}] = 80;
    runFrames();
    // The lean as the game keeps it, to the nearest of its steps.
    EXPECT_NEAR(controller->direction.x, 0.8f, 0.5f / SeatInput::stickSteps);

    // Pulled out: the keys again, said once in the log.
    device->connected.clear();
    input->controllerDisconnected(1);
    runFrames(3);
    EXPECT_EQ(input->controllerOf.count(0), 0u);
    EXPECT_EQ(input->keyOwners.at(sf::Keyboard::W), 0);
    EXPECT_EQ(controller->direction, sf::Vector2f(0, 0));
    EXPECT_EQ(countInLog(*tree, fallback), fallbacksAtStart + 1);
}

TEST_F(CouchPlayStatesTest, OptionsRebindAKeyRefuseTakenAndReservedKeysAndSaveTheChange)
{
    startWith(withTwoPlayers());
    enter(ScreenId::Options);
    auto& options = *states->optionsState;
    auto* settings = SettingsManager::getInstance();
    auto caption = gui::Group::create();

    struct Case
    {
        sf::Keyboard::Key key;
        int boundAfter;
        const char* message;
    };
    const Case cases[] = {
        {sf::Keyboard::Up, sf::Keyboard::W, "Up is already player 2's up"},
        {sf::Keyboard::D, sf::Keyboard::W, "D is already player 1's right"},
        {sf::Keyboard::Escape, sf::Keyboard::W, "Escape closes the game: it can't be bound"},
        {sf::Keyboard::Space, sf::Keyboard::W, "Space belongs to the game: it can't be bound"},
        {sf::Keyboard::P, sf::Keyboard::W, "P pauses the game: it can't be bound"},
        {sf::Keyboard::W, sf::Keyboard::W, ""},
        {sf::Keyboard::T, sf::Keyboard::T, ""},
    };
    auto message = options.message.lock();
    ASSERT_NE(message, nullptr);
    for (const Case& rule : cases)
    {
        options.startRebinding("player1", "up", caption);
        EXPECT_EQ(shownCaption(*caption), OptionsState::waitingCaption);
        send(keyPress(rule.key));
        EXPECT_FALSE(options.isRebinding()) << rule.message;
        EXPECT_EQ(settings->getKeyBinding("player1", "up"), rule.boundAfter) << rule.message;
        EXPECT_EQ(message->getText(), rule.message);
        EXPECT_EQ(shownCaption(*caption), rule.boundAfter == sf::Keyboard::T ? "T" : "W");
    }

    // A click ends a wait and binds nothing.
    options.startRebinding("player1", "down", caption);
    send(plainEvent(sf::Event::MouseButtonPressed));
    EXPECT_FALSE(options.isRebinding());
    EXPECT_EQ(shownCaption(*caption), "S");

    enter(ScreenId::MainMenu);
    settings->save();
    const std::string saved = tree->readSettings();
    EXPECT_NE(saved.find("player1.up = T\n"), std::string::npos);
    EXPECT_NE(saved.find("player1.down = S\n"), std::string::npos);
}

TEST_F(CouchPlayStatesTest, TheDashButtonIsReboundWithAGamepadButtonButNotWithStart)
{
    device->connected = {0};
    startWith(withGamepadForPlayerOne());
    enter(ScreenId::Options);
    auto& options = *states->optionsState;
    auto caption = gui::Group::create();

    options.startRebinding("player1", "", caption);
    tapButton(0, 7);
    EXPECT_EQ(SettingsManager::getInstance()->getDashButton("player1"), Button::X);
    EXPECT_EQ(options.message.lock()->getText(), "Start pauses the game: it can't dash");

    options.startRebinding("player1", "", caption);
    tapButton(0, 0);
    EXPECT_FALSE(options.isRebinding());
    EXPECT_EQ(shownCaption(*caption), "A");
    EXPECT_EQ(SettingsManager::getInstance()->getDashButton("player1"), Button::A);
    // Pressing A while nothing waits presses the focused control instead.
    EXPECT_TRUE(states->isCurrent(ScreenId::Options));

    SettingsManager::getInstance()->save();
    EXPECT_NE(tree->readSettings().find("player1.dashButton = A\n"), std::string::npos);

    // The next game dashes with A.
    enter(ScreenId::MainMenu);
    enter(ScreenId::Play);
    EXPECT_EQ(InputManager::getInstance()->registeredButtons.at(0), std::vector<Button>{Button::A});
}

TEST_F(CouchPlayStatesTest, TheOptionsTellWhichPlayersGamepadIsThere)
{
    startWith(withGamepadForPlayerOne());
    enter(ScreenId::Options);
    auto& options = *states->optionsState;
    runFrames();
    auto line = options.padPanels[0].line.lock();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getText(), "No gamepad: plays with the keys");

    device->connected = {3};
    runFrames();
    EXPECT_EQ(line->getText(), "Press A or Start on a gamepad");
}

TEST_F(CouchPlayStatesTest, AKeyLetGoDuringThePauseLeavesThePlayerStillAfterIt)
{
    startWith(withTwoPlayers());
    enter(ScreenId::Play);
    auto controller = GameObjectManager::getInstance()->getPlayers().front()->getComponent<PlayerController>();
    device->keysDown = {sf::Keyboard::D};
    runFrames(2);
    ASSERT_EQ(controller->direction, sf::Vector2f(1, 0));

    send(keyPress(sf::Keyboard::P));
    ASSERT_TRUE(states->isCurrent(ScreenId::Pause));
    device->keysDown.clear();
    runFrames(2);
    // A dash asked for in the pause is not kept for later either.
    device->keysDown = {sf::Keyboard::LShift};
    runFrames(2);
    device->keysDown.clear();
    send(keyPress(sf::Keyboard::P));
    ASSERT_TRUE(states->isCurrent(ScreenId::Play));
    runFrames(2);
    EXPECT_EQ(controller->direction, sf::Vector2f(0, 0));
    EXPECT_FALSE(controller->dashing);
}

TEST_F(CouchPlayStatesTest, BackspaceGoesBackFromOptionsAndCreditsButNotFromTheMainMenu)
{
    startWith(withTwoPlayers());
    for (ScreenId screen : {ScreenId::Options, ScreenId::Credits})
    {
        enter(screen);
        send(keyPress(sf::Keyboard::Backspace));
        EXPECT_TRUE(states->isCurrent(ScreenId::MainMenu)) << static_cast<int>(screen);
    }
    send(keyPress(sf::Keyboard::Backspace));
    EXPECT_TRUE(states->isCurrent(ScreenId::MainMenu));
    EXPECT_TRUE(game->window.isOpen());
}
