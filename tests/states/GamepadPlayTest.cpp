// The real game in the test's process, played with virtual pads laid out as
// an Xbox, a PlayStation and a Nintendo pad are: the menus, the pause, the
// dash, pads plugged in and pulled out, which pad plays which player, the
// names the options show, and the rumble.

#include "app/GuiContext.hpp"
#include "gameplay/PlayerController.hpp"
#include "gui/CheckBox.hpp"
#include "gui/Group.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "input/InputManager.hpp"
#include "input/SdlInputDevice.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/WorldEvent.hpp"
#include "physics/CollisionComponent.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "simulation/Simulation.hpp"
#include "states/GameStateManager.hpp"
#include "states/KeyCaption.hpp"
#include "states/OptionsState.hpp"
#include "support/GameTree.hpp"
#include "support/StartedGame.hpp"
#include "support/VirtualPad.hpp"
#include "support/WalledArenaMap.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Two players side by side in a walled arena, nothing that fires.
const std::string twoPlayerArena = walledArenaWith(R"(  <object id="1" name="Player" type="Player" x="700" y="508" width="64" height="64">
   <properties>
    <property name="PlayerID" type="int" value="0"/>
    <property name="Texture" value="Player/black.png"/>
   </properties>
  </object>
  <object id="6" name="Player" type="Player" x="790" y="508" width="64" height="64">
   <properties>
    <property name="PlayerID" type="int" value="1"/>
    <property name="Texture" value="Player/white.png"/>
   </properties>
  </object>
)");

std::string replaced(std::string text, const std::string& line, const std::string& with)
{
    const std::size_t at = text.find(line);
    if (at != std::string::npos)
        text.replace(at, line.size(), with);
    return text;
}

// The default settings in a small window without a frame-rate limit (the
// test's clock sets the pace), with gamepads for the players named.
std::string settingsWithGamepads(std::initializer_list<int> players)
{
    std::string settings = replaced(defaultSettingsText(), "width = 1920", "width = 480");
    settings = replaced(settings, "height = 1080", "height = 270");
    settings = replaced(settings, "fps = 60", "fps = 0");
    for (int player : players)
    {
        const std::string key = "player" + std::to_string(player) + ".useController = ";
        settings = replaced(settings, key + "FALSE", key + "TRUE");
    }
    return settings;
}

// The pads of three makers, the Xbox one twice: with its d-pad on a hat and
// on buttons.
const PadLayout everyLayout[] = {padLayouts::xbox360, padLayouts::xbox360Wireless, padLayouts::playStation4,
                                 padLayouts::switchPro};

class GamepadPlayTest : public StartedGame
{
protected:
    void startWith(const std::string& settings, const std::string& map = "")
    {
        InputManager::getInstance()->setDevice(device);
        start(settings, map);
        // One step a frame, whatever the machine does meanwhile.
        game->frameTimer = [] { return sf::seconds(Game::stepTime); };
        states = GameStateManager::getInstance();
        input = InputManager::getInstance();
        runFrames(2);
    }

    VirtualPad& plugIn(const PadLayout& layout, bool withRumble = false)
    {
        pads.push_back(std::make_unique<VirtualPad>(layout, withRumble));
        runFrames();
        return *pads.back();
    }

    struct PadsWithMotors
    {
        VirtualPad& dasher;
        VirtualPad& shoved;
    };

    // In play, player 1 on a PlayStation pad stands left of player 2 on a
    // Nintendo pad, both with motors.
    PadsWithMotors playOnPadsWithMotors()
    {
        startWith(settingsWithGamepads({1, 2}), twoPlayerArena);
        VirtualPad& dasher = plugIn(padLayouts::playStation4, true);
        VirtualPad& shoved = plugIn(padLayouts::switchPro, true);
        states->replace(ScreenId::Play);
        states->applyRequests();
        return {dasher, shoved};
    }

    void runFrames(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            game->runFrame();
    }

    // Pressed for a frame and let go for one, as a player taps it.
    void tap(VirtualPad& pad, const std::string& element)
    {
        pad.press(element);
        runFrames();
        pad.press(element, false);
        runFrames();
    }

    gui::Gui& gui() { return *getGuiContext().gui; }

    std::shared_ptr<PlayerController> controllerOf(unsigned player)
    {
        for (const auto& object : GameObjectManager::getInstance()->getPlayers())
        {
            auto controller = object->getComponent<PlayerController>();
            if (controller && controller->playerIndex == player)
                return controller;
        }
        return nullptr;
    }

    std::shared_ptr<VirtualPadDevice> device = makeVirtualPadDevice();
    // Made after the device, so that they go before it does.
    std::vector<std::unique_ptr<VirtualPad>> pads;
    GameStateManager* states = nullptr;
    InputManager* input = nullptr;
};

std::size_t shakes(const VirtualPad& pad)
{
    std::size_t count = 0;
    for (const auto& [low, high] : pad.rumbles)
        count += low > 0 || high > 0 ? 1 : 0;
    return count;
}

} // namespace

TEST_F(GamepadPlayTest, OnEveryPadTheDpadAndTheStickMoveThroughTheMenusTheBottomButtonPressesAndTheRightGoesBack)
{
    startWith(settingsWithGamepads({}));
    for (const PadLayout& layout : everyLayout)
    {
        SCOPED_TRACE(layout.description);
        auto pad = std::make_unique<VirtualPad>(layout);
        runFrames();
        ASSERT_TRUE(states->isCurrent(ScreenId::MainMenu));
        const auto buttons = gui().getWidgets();
        gui().setFocusedWidget(buttons.front());

        // The d-pad down, the stick down and back up: Options.
        tap(*pad, "dpdown");
        EXPECT_EQ(gui().getFocusedWidget(), buttons.at(1));
        pad->tilt("lefty", 32767);
        runFrames();
        pad->tilt("lefty", 0);
        runFrames();
        EXPECT_EQ(gui().getFocusedWidget(), buttons.at(2));
        pad->tilt("lefty", -32768);
        runFrames();
        pad->tilt("lefty", 0);
        runFrames();
        EXPECT_EQ(gui().getFocusedWidget(), buttons.at(1));

        tap(*pad, "a");
        ASSERT_TRUE(states->isCurrent(ScreenId::Options));
        tap(*pad, "b");
        EXPECT_TRUE(states->isCurrent(ScreenId::MainMenu));
        pad.reset();
        runFrames();
    }
}

TEST_F(GamepadPlayTest, StartPausesAndResumesTheTriggersDoNotAndTheDashButtonDashesOnEveryPad)
{
    startWith(settingsWithGamepads({1}), twoPlayerArena);
    for (const PadLayout& layout : everyLayout)
    {
        SCOPED_TRACE(layout.description);
        VirtualPad& pad = plugIn(layout);
        states->replace(ScreenId::Play);
        states->applyRequests();
        auto player = controllerOf(0);
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(input->controllerOf.count(0), 1u);
        // The dash of the game before has recharged (the world alone, undrawn).
        for (int step = 0; step <= static_cast<int>(player->dashCooldown / Game::stepTime); ++step)
            game->stepSimulation();

        // The triggers are no Start, on PlayStation pads neither.
        tap(pad, "lefttrigger");
        tap(pad, "righttrigger");
        ASSERT_TRUE(states->isCurrent(ScreenId::Play));
        tap(pad, "start");
        ASSERT_TRUE(states->isCurrent(ScreenId::Pause));
        tap(pad, "start");
        ASSERT_TRUE(states->isCurrent(ScreenId::Play));

        // The stick steers; the left face button (X, Square, the west one) dashes.
        pad.tilt("leftx", 32767);
        runFrames(2);
        EXPECT_FLOAT_EQ(player->direction.x, 1);
        tap(pad, "y");
        EXPECT_FALSE(player->dashing);
        pad.press("x");
        runFrames();
        EXPECT_TRUE(player->dashing);
        pad.press("x", false);
        pad.tilt("leftx", 0);

        states->replace(ScreenId::MainMenu);

        states->applyRequests();
        pads.clear();
        runFrames();
    }
}

TEST_F(GamepadPlayTest, APadPluggedInDuringPlayIsPlayedAtOnceAndOnePulledOutHandsBackToTheKeys)
{
    startWith(settingsWithGamepads({1}), twoPlayerArena);
    states->replace(ScreenId::Play);
    states->applyRequests();
    auto player = controllerOf(0);
    ASSERT_EQ(input->keyOwners.at(sf::Keyboard::W), 0);

    VirtualPad& pad = plugIn(padLayouts::switchPro);
    EXPECT_EQ(input->controllerOf.at(0), 0u);
    EXPECT_EQ(input->keyOwners.count(sf::Keyboard::W), 0u);
    pad.tilt("lefty", -32768);
    runFrames(2);
    EXPECT_FLOAT_EQ(player->direction.y, -1);

    pads.clear();
    runFrames(2);
    EXPECT_EQ(input->controllerOf.count(0), 0u);
    EXPECT_EQ(input->keyOwners.at(sf::Keyboard::W), 0);
    EXPECT_EQ(player->direction, sf::Vector2f(0, 0));
    EXPECT_TRUE(states->isCurrent(ScreenId::Play));
}

TEST_F(GamepadPlayTest, OnOptionsAPlayerClaimsThePadWhoseAOrStartIsPressedAndItPlaysThatPlayerFromThenOn)
{
    startWith(settingsWithGamepads({1, 2}), twoPlayerArena);
    VirtualPad& xbox = plugIn(padLayouts::xbox360);
    VirtualPad& playStation = plugIn(padLayouts::playStation4);
    states->replace(ScreenId::Options);
    states->applyRequests();
    auto& options = *states->optionsState;
    runFrames();
    auto firstLine = options.padPanels[0].line.lock();
    auto secondLine = options.padPanels[1].line.lock();
    ASSERT_NE(firstLine, nullptr);
    EXPECT_EQ(firstLine->getText(), "Press A or Start on a gamepad");

    // Options on the PlayStation pad (its Start) claims it for player 1, the
    // first waiting; the pad's own names then show on player 1's picture.
    tap(playStation, "start");
    EXPECT_EQ(input->claimedController(0), 1u);
    EXPECT_EQ(firstLine->getText(), "Gamepad: " + playStation.name);
    EXPECT_EQ(shownCaption(*options.padPanels[0].faceCaptions[0].lock()), "\u2715");
    EXPECT_EQ(shownCaption(*options.padPanels[0].faceCaptions[3].lock()), "\u25B3");
    EXPECT_EQ(shownCaption(*options.padPanels[0].dashCaption.lock()), "\u25A1");
    EXPECT_EQ(secondLine->getText(), "Press A or Start on a gamepad");

    // A on the Xbox pad claims it for player 2 and presses nothing.
    auto focused = gui().getFocusedWidget();
    tap(xbox, "a");
    EXPECT_EQ(input->claimedController(1), 0u);
    EXPECT_TRUE(states->isCurrent(ScreenId::Options));
    EXPECT_EQ(gui().getFocusedWidget(), focused);
    EXPECT_EQ(shownCaption(*options.padPanels[1].faceCaptions[2].lock()), "X");

    // From then on, the lower pad plays player 2 and the higher player 1.
    for (int game = 0; game < 2; ++game)
    {
        SCOPED_TRACE(game);
        states->replace(ScreenId::MainMenu);
        states->applyRequests();
        states->replace(ScreenId::Play);
        states->applyRequests();
        EXPECT_EQ(input->controllerOf.at(0), 1u);
        EXPECT_EQ(input->controllerOf.at(1), 0u);
        playStation.tilt("leftx", 32767);
        runFrames(2);
        EXPECT_FLOAT_EQ(controllerOf(0)->direction.x, 1);
        EXPECT_FLOAT_EQ(controllerOf(1)->direction.x, 0);
        playStation.tilt("leftx", 0);
        runFrames();
    }
}

TEST_F(GamepadPlayTest, APadThatTicksAControllerBoxPlaysThatPlayerAndUntickingLetsItGo)
{
    startWith(settingsWithGamepads({}), twoPlayerArena);
    VirtualPad& nintendo = plugIn(padLayouts::switchPro);
    states->replace(ScreenId::Options);
    states->applyRequests();
    auto& options = *states->optionsState;
    auto secondBox = options.padPanels[1].controllerBox.lock();
    ASSERT_NE(secondBox, nullptr);

    // Its bottom button (B, as Nintendo prints it) on player 2's box.
    gui().setFocusedWidget(secondBox);
    tap(nintendo, "a");
    EXPECT_TRUE(secondBox->isChecked());
    EXPECT_TRUE(SettingsManager::getInstance()->usesController(1));
    EXPECT_EQ(input->claimedController(1), 0u);
    // A Nintendo pad's face buttons are named by their places.
    EXPECT_EQ(shownCaption(*options.padPanels[1].faceCaptions[0].lock()), "S");
    EXPECT_EQ(shownCaption(*options.padPanels[1].faceCaptions[1].lock()), "E");
    EXPECT_EQ(shownCaption(*options.padPanels[1].dashCaption.lock()), "W");
    EXPECT_EQ(options.padPanels[1].line.lock()->getText(), "Gamepad: " + nintendo.name);

    tap(nintendo, "a");
    EXPECT_FALSE(secondBox->isChecked());
    EXPECT_EQ(input->claimedController(1), std::nullopt);

    // Start is no press of a box: with no one waiting it claims nothing.
    tap(nintendo, "start");
    EXPECT_FALSE(secondBox->isChecked());
    EXPECT_TRUE(input->claims.empty());
}

TEST_F(GamepadPlayTest, APadWithMotorsShakesWhenItsPlayerIsShovedOrDiesUnlessRumbleIsOff)
{
    auto [dasher, shoved] = playOnPadsWithMotors();
    ASSERT_EQ(input->controllerOf.at(1), 1u);

    // Player 1 dashes right into player 2, who stands next to it.
    dasher.tilt("leftx", 32767);
    runFrames();
    dasher.press("x");
    runFrames(10);
    EXPECT_GE(shakes(shoved), 1u);
    EXPECT_EQ(shakes(dasher), 0u);

    // A bullet on player 1 kills it.
    auto victim = GameObjectManager::getInstance()->getPlayers().front();
    PhysicsManager::getInstance()->bullets.fire(victim->getPosition() + sf::Vector2f(24, 24), {1, 0});
    runFrames(5);
    ASSERT_FALSE(victim->active);
    EXPECT_EQ(shakes(dasher), 1u);

    // The box on Options turns it off; nothing shakes any more.
    states->replace(ScreenId::MainMenu);
    states->applyRequests();
    SettingsManager::getInstance()->getRumble() = false;
    const std::size_t before = shakes(shoved) + shakes(dasher);
    states->replace(ScreenId::Play);
    states->applyRequests();
    dasher.tilt("leftx", 32767);
    dasher.press("x", false);
    runFrames();
    dasher.press("x");
    runFrames(10);
    EXPECT_EQ(shakes(shoved) + shakes(dasher), before);
}

TEST_F(GamepadPlayTest, StepsSimulatedAgainFromASnapshotShakeNoPadTwice)
{
    auto [dasher, shoved] = playOnPadsWithMotors();
    Simulation& simulation = game->session.simulation;
    std::vector<std::uint8_t> snapshot;
    simulation.save(snapshot);
    const std::size_t snapshotStep = game->session.replay.steps.size();

    dasher.tilt("leftx", 32767);
    runFrames();
    dasher.press("x");
    runFrames(10);
    const std::size_t shaken = shakes(shoved);
    ASSERT_GE(shaken, 1u);

    // What a rollback does: back to the snapshot, then the same inputs again.
    ASSERT_TRUE(simulation.load(snapshot));
    bool shovedAgain = false;
    for (std::size_t step = snapshotStep; step < game->session.replay.steps.size(); ++step)
    {
        simulation.advance(game->session.replay.steps[step]);
        for (const WorldEvent& event : GameObjectManager::getInstance()->events)
            shovedAgain = shovedAgain || event.kind == WorldEvent::Kind::Shove;
    }
    EXPECT_TRUE(shovedAgain) << "the steps simulated again shove player 2 again";
    EXPECT_EQ(shakes(shoved), shaken);
    EXPECT_EQ(shakes(dasher), 0u);
}

namespace
{

// Where player 1 is after walking for a while from a place of the arena,
// steered by the keys or by the pad, dashing after half a second or not.
struct Walk
{
    sf::Vector2f start;
    std::vector<sf::Keyboard::Key> keys;
    Sint16 stickX = 0;
    Sint16 stickY = 0;
    bool dash = false;
    // When the keys and the stick are let go, in seconds; 0 for never.
    float letGo = 0;
};

} // namespace

class GamepadFairPlayTest : public GamepadPlayTest
{
protected:
    // One player alone in the arena, on the test's keys or a PlayStation pad.
    void SetUp() override
    {
        startWith(settingsWithGamepads({}), walledArenaMap);
        pad = &plugIn(padLayouts::playStation4);
    }

    // The player's position after each of the times, in seconds.
    std::vector<sf::Vector2f> walk(const Walk& how, const std::vector<float>& times)
    {
        SettingsManager::getInstance()->usesController(0) = how.keys.empty();
        states->replace(ScreenId::MainMenu);
        states->applyRequests();
        states->replace(ScreenId::Play);
        states->applyRequests();
        auto player = GameObjectManager::getInstance()->getPlayers().front();
        player->setPosition(how.start);
        for (const auto& collider : player->getComponent<RigidBodyComponent>()->colliders)
            collider->setPosition(how.start);
        for (sf::Keyboard::Key key : how.keys)
            device->keysDown.insert(key);
        pad->tilt("leftx", how.stickX);
        pad->tilt("lefty", how.stickY);
        std::vector<sf::Vector2f> positions;
        int step = 0;
        for (float time : times)
        {
            for (; static_cast<float>(step) * Game::stepTime < time - Game::stepTime / 2; ++step)
            {
                if (how.dash && step == dashStep)
                {
                    if (how.keys.empty())
                        pad->press("x");
                    else
                        device->keysDown.insert(sf::Keyboard::LShift);
                }
                if (how.letGo > 0 && step == static_cast<int>(how.letGo / Game::stepTime))
                    letGo();
                // A frame's gamepad events, then its one step, undrawn.
                input->pollGamepadEvents();
                game->stepSimulation();
            }
            positions.push_back(player->getPosition() - how.start);
        }
        letGo();
        game->stepSimulation();
        return positions;
    }

    void letGo()
    {
        device->keysDown.clear();
        pad->press("x", false);
        pad->tilt("leftx", 0);
        pad->tilt("lefty", 0);
    }

    // Half a second in.
    static constexpr int dashStep = 30;
    VirtualPad* pad = nullptr;
};

TEST_F(GamepadFairPlayTest, AStickAtFullTiltDiagonallyWalksNoFasterThanTheKeys)
{
    // Speeds over the second after the first half, which gets going.
    const std::vector<float> times = {0.5f, 1.5f};
    auto speed = [](const std::vector<sf::Vector2f>& at) {
        const sf::Vector2f way = at[1] - at[0];
        return std::sqrt(way.x * way.x + way.y * way.y);
    };
    const float keys = speed(walk({{200, 100}, {sf::Keyboard::D, sf::Keyboard::S}}, times));
    const float straightKeys = speed(walk({{200, 100}, {sf::Keyboard::D}}, times));
    const float stick = speed(walk({{200, 100}, {}, 32767, 32767}, times));
    const float straightStick = speed(walk({{200, 100}, {}, 32767, 0}, times));
    std::printf("walking speed (px/s): keys %.1f, keys diagonal %.1f, stick %.1f, stick diagonal at full tilt %.1f\n",
                straightKeys, keys, straightStick, stick);
    EXPECT_LE(stick, keys * 1.01f);
    EXPECT_NEAR(straightStick, straightKeys, straightKeys * 0.01f);
}

TEST_F(GamepadFairPlayTest, AHalfTiltedStickDashesAsFarAsTheKeys)
{
    // How much further a dash takes the player who walks for 1.5 s and
    // then comes to rest, clear of the far wall.
    auto dashDistance = [this](Walk how) {
        how.letGo = 1.5f;
        const float without = walk(how, {2.5f})[0].x;
        how.dash = true;
        return walk(how, {2.5f})[0].x - without;
    };
    const float keys = dashDistance({{200, 508}, {sf::Keyboard::D}});
    const float halfStick = dashDistance({{200, 508}, {}, 16384, 0});
    const float fullStick = dashDistance({{200, 508}, {}, 32767, 0});
    std::printf("dash distance (px): keys %.1f, stick at full tilt %.1f, stick at half tilt %.1f\n", keys, fullStick,
                halfStick);
    EXPECT_NEAR(halfStick, keys, keys * 0.02f);
    EXPECT_NEAR(fullStick, keys, keys * 0.02f);
}
