/*
 * Holds the wait between connecting and playing: each update polls the match and rewrites the
 * status and count labels until a game begins. There are two ways out to the Play screen: the
 * host's Start button calls startMatch, while a joined machine notices the host's start in update.
 * Both hand the match a World over the session's simulation and then call beginGame, which reads
 * the match's seed, seats and delay and so has to come after. Back closes the match before the
 * main menu returns.
 */
#include "states/LobbyState.hpp"

#include "core/Debug.hpp"
#include "core/DesignSize.hpp"
#include "core/Hexadecimal.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Gui.hpp"
#include "input/SettingsManager.hpp"
#include "net/NetMatch.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "simulation/GameSession.hpp"
#include "states/GameStateManager.hpp"
#include "states/OnlineLabels.hpp"
#include "states/ScreenButton.hpp"
#include "states/ScreenContext.hpp"

namespace
{
constexpr float centreX = designWidth / 2.f;
const sf::Vector2f buttonSize(320, 84);

// The world the match rolls back: the game session's simulation, and its
// replay keeping what every machine confirmed.
RollbackSession::World worldOf(GameSession& session)
{
    // The callbacks below keep a reference to the session's simulation, not a copy, so the session
    // has to outlive the match's use of this World.
    Simulation& simulation = session.simulation;
    RollbackSession::World world;
    world.advance = [&simulation](const StepInputs& inputs) { simulation.advance(inputs); };
    world.save = [&simulation](std::vector<std::uint8_t>& snapshot) { simulation.save(snapshot); };
    world.load = [&simulation](const std::vector<std::uint8_t>& snapshot) { return simulation.load(snapshot); };
    world.checksum = [&simulation] { return simulation.latestChecksum; };
    world.over = [&simulation] { return simulation.over; };
    return world;
}
} // namespace

bool LobbyState::init(const ScreenContext& screenContext)
{
    GameState::init(screenContext);
    for (const auto& object : context->gameObjectManager->objects)
    {
        if (object->type & ObjectType::Menu)
            object->setActive(true);
    }
    auto& gui = *context->gui;
    gui.removeAllWidgets();
    NetMatch& match = *context->online;
    std::string title = "Online lobby";
    if (match.isHost())
    {
        // The separator goes in only once the string has content: one address stands alone, two
        // read "a, b".
        std::string addresses;
        for (const std::string& address : NetLink::localAddresses())
            addresses += (addresses.empty() ? "" : ", ") + address;
        title = "Hosting: give your friends " + addresses + " (port " + std::to_string(match.port) + ")";
    }
    gui.add(createOnlineLabel(title, 32, centreX, 330), "");
    statusLabel = createOnlineLabel(match.message, 36, centreX, 420);
    gui.add(statusLabel, "");
    countsLabel = createOnlineLabel("", 26, centreX, 500);
    gui.add(countsLabel, "");
    auto& sounds = *context->soundManager;
    // Tested once, as the screen is built: a joined machine gets no Start button, and waits in
    // update instead. The two buttons stand 20 to either side of the centre.
    if (match.isHost() && match.phase() == NetMatch::Phase::Lobby)
        gui.add(createTextButton("Start", {centreX - buttonSize.x - 20, 600}, buttonSize, sounds,
                                 [this] { startMatch(); }),
                "");
    gui.add(createTextButton("Back", {centreX + 20, 600}, buttonSize, sounds, [this] { menuCommand(MenuCommand::Back); }), "");
    gui.focusFirst();
    return true;
}

void LobbyState::update(float /*deltaTime*/)
{
    if (!context)
        return;
    NetMatch& match = *context->online;
    // Polling may change the phase, so the test below reads it afresh.
    if (match.phase() != NetMatch::Phase::Playing)
        match.poll();
    // The phase tests keep a match that already plays or has stopped from being begun again while
    // startReceived is still set.
    if (!match.isHost() && match.startReceived && match.phase() != NetMatch::Phase::Playing &&
        match.phase() != NetMatch::Phase::Stopped)
    {
        const unsigned players = Packet::seatsIn(match.playingSeats);
        if (players > context->session->players)
        {
            // The message is set after closing and the function runs on, so the status label below
            // shows this reason in the same update.
            match.close();
            match.say("The host's match has " + std::to_string(players) + " players, and this arena has places for " +
                      std::to_string(context->session->players));
        }
        else
        {
            match.begin(worldOf(*context->session));
            beginGame();
            return;
        }
    }
    statusLabel->setText(match.message);
    // The line stays empty until something has been dropped, so a quiet lobby shows no row of
    // zeros.
    const NetLink::Counts& bad = match.link.counts;
    countsLabel->setText(bad.total() == 0 ? std::string()
                                          : "Dropped: " + std::to_string(bad.otherMap) + " of another map, " +
                                                std::to_string(bad.otherVersion) + " of another version, " +
                                                std::to_string(bad.garbage) + " garbage, " +
                                                std::to_string(bad.flood) + " in floods");
}

bool LobbyState::startMatch()
{
    // The places are checked before a seed is drawn or the match is touched: with 3 players and 2
    // places the lobby stays as it was, apart from its message.
    NetMatch& match = *context->online;
    const unsigned players = match.players();
    // The match's players take the arena's first places; the others stay out.
    if (players > context->session->players)
    {
        match.say(std::to_string(players) + " players are connected, and this arena has places for " +
                  std::to_string(context->session->players));
        return false;
    }
    const std::uint64_t seed = context->newGameSeed();
    if (!match.start(seed, context->settingsManager->getNetDelay(), worldOf(*context->session)))
    {
        match.say("Nobody has joined yet");
        return false;
    }
    beginGame();
    return true;
}

void LobbyState::beginGame()
{
    NetMatch& match = *context->online;
    GameSession& session = *context->session;
    // Connected before the Play screen is asked for, so the first confirmed step is recorded too.
    match.session.confirmed = [&session](const StepInputs& inputs) { session.recordConfirmed(inputs); };
    session.playOnlineNext(match.seed);
    Debug::log<LobbyState>("Online match of " + std::to_string(Packet::seatsIn(match.playingSeats)) +
                               " players on seed " + hexadecimal(match.seed) + ", input delay " +
                               std::to_string(match.delay),
                           LogLevel::Info);
    context->gameStateManager->replace(ScreenId::Play);
}

bool LobbyState::menuCommand(MenuCommand command)
{
    if (command != MenuCommand::Back)
        return GameState::menuCommand(command);
    // The Back button and a Back command from keys or gamepad both come through here, so neither
    // leaves the match open behind the main menu.
    context->online->close();
    return backToMainMenu();
}

bool LobbyState::isStill() const
{
    // What arrives from the network changes the labels without any input, so this screen can't
    // count as still, unlike the main menu.
    return false;
}
