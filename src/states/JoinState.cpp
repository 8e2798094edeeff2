/*
 * Lets players and bots take seats before a match and then hands the seats to the session's match.
 * seats holds who sits where, and joinOrder with joined remembers in what order they came;
 * takeSeat and leaveSeat keep the three in step and redraw the panel through showSeat. Keys arrive
 * in handleEvent and pads in handleGamepad, while update measures how long a dash key is held to
 * leave. init rebuilds the widgets and seats the bots and players of the settings, and startMatch
 * needs at least one taken seat.
 */
#include "states/JoinState.hpp"

#include "assets/AssetFiles.hpp"
#include "audio/SoundManager.hpp"
#include "core/Debug.hpp"
#include "core/DesignSize.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "gui/BitmapButton.hpp"
#include "input/InputManager.hpp"
#include "input/InputTypes.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "simulation/GameSession.hpp"
#include "states/GameStateManager.hpp"
#include "states/KeyCaption.hpp"
#include "states/ScreenButton.hpp"
#include "states/ScreenContext.hpp"
#include "states/ScreenParts.hpp"

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
const sf::Vector2f panelSize(400, 560);
constexpr float panelGap = 40;
constexpr float panelTop = 250;
// Centres the row: four panels of 400 and three gaps of 40 take 1720, and half of what remains
// lies to the left. The 400 repeats panelSize.x and has to change with it.
constexpr float firstPanelX = (designWidth - 4 * 400 - 3 * panelGap) / 2;
const sf::Vector2f characterSize(180, 180);

// The name under which the settings keep a seat's bindings: seat 0 is "player1".
std::string playerName(unsigned seat)
{
    return "player" + std::to_string(seat + 1);
}

std::string keyName(SettingsManager& settings, unsigned seat, const char* action)
{
    // A bound key without an entry in the name table shows as a question mark, so the panel still
    // gets a text.
    const auto name = keyCodeToName.find(settings.getKeyBinding(playerName(seat), action));
    if (name == keyCodeToName.end())
        return "?";
    // The key caps' short forms, on one line.
    std::string caption = keyCaptionText(name->second);
    caption.erase(std::remove(caption.begin(), caption.end(), '\n'), caption.end());
    return caption;
}
} // namespace

bool JoinState::init(const ScreenContext& screenContext)
{
    GameState::init(screenContext);

    // The screen object is reused, so seats, count and held keys of the last visit are cleared
    // before anyone is seated.
    seats.fill(SeatKind::Empty);
    joined = 0;
    dashHeld.fill(keyUp);
    auto& gui = *context->gui;
    gui.removeAllWidgets();
    screenParts::addBackdrop(*context);
    gui.add(screenParts::createTitle("Join the match", 88, designWidth / 2.f, 70), "");

    SettingsManager& settings = *context->settingsManager;
    for (unsigned seat = 0; seat < Match::seatCount; ++seat)
    {
        const sf::Vector2f corner(firstPanelX + static_cast<float>(seat) * (panelSize.x + panelGap), panelTop);
        const float centreX = corner.x + panelSize.x / 2;
        gui.add(screenParts::createFrame(corner, panelSize), "");
        gui.add(screenParts::createText("Player " + std::to_string(seat + 1), 40, centreX, corner.y + 20,
                                        screenParts::highlight),
                "");
        gui.add(screenParts::createPicture(assetFiles::characters[seat],
                                           {centreX - characterSize.x / 2, corner.y + 90}, characterSize),
                "");
        // Decides which controls the panel explains: the stick and dash button of a pad, or the
        // five bound keys.
        const bool pad = settings.usesController(seat);
        const std::string controls =
            pad ? "Left stick moves\n" + buttonNames.at(settings.getDashButton(playerName(seat))) + " dashes"
                : keyName(settings, seat, "up") + " " + keyName(settings, seat, "left") + " " +
                      keyName(settings, seat, "down") + " " + keyName(settings, seat, "right") + " move\n" +
                      keyName(settings, seat, "dash") + " dashes";
        auto controlsText = screenParts::createText(controls, 24, centreX, corner.y + 300);
        controlsText->setSize(panelSize.x - 20, 80);
        gui.add(controlsText, "");
        // Created empty: showSeat writes the text once it is known who sits here.
        panels[seat].state = screenParts::createText("", 28, centreX, corner.y + 430);
        panels[seat].state->setSize(panelSize.x - 20, 90);
        gui.add(panels[seat].state, "");
        // Over an empty seat's panel: the seat is there to take, but dimmed.
        panels[seat].veil =
            screenParts::createVeil(corner + sf::Vector2f(3, 80), {panelSize.x - 6, 320}, sf::Color(0, 0, 0, 150));
        // The veil reaches from 80 to 400 below the panel's top, so it dims the picture and the
        // controls but leaves the player's name, the state text at 430 and the button at 490
        // bright.
        gui.add(panels[seat].veil, "");
        // The seat is captured by value: the loop variable is gone by the time the button is
        // pressed.
        panels[seat].botButton = createTextButton("Add bot", corner + sf::Vector2f(100, panelSize.y - 70), {200, 54},
                                                  *context->soundManager, [this, seat] { cycleBot(seat); });
        panels[seat].botButton->setTextSize(26);
        gui.add(panels[seat].botButton, "");
    }
    // Made before anyone is seated, since each takeSeat below also updates the hint through
    // showSeat.
    startHint = screenParts::createText("", 34, designWidth / 2.f, 870);
    gui.add(startHint, "");
    gui.add(screenParts::createText("Backspace: the last to join leaves     Escape: back     Hold Escape: quit", 24,
                                    designWidth / 2.f, 950),
            "");

    // The bots of the settings keep their seats; the players' count fills
    // the first of the others.
    unsigned shownJoined = settings.getPlayers();
    // Bots go first because the players' count includes them. With a count of 3 and a bot in seat
    // 1, two remain for people, who get seats 0 and 2.
    for (unsigned seat = 0; seat < Match::seatCount; ++seat)
    {
        if (settings.getBotSkill(seat) == BotSkill::Off)
            continue;
        // The count stops at 0 when there are more bots than players; a plain decrement would wrap
        // the unsigned value and fill all the seats. A bot whose seat this level lacks is switched
        // off in the settings.
        if (takeSeat(seat, SeatKind::Bot))
            shownJoined -= std::min(shownJoined, 1u);
        else
            settings.setBotSkill(seat, BotSkill::Off);
    }
    for (unsigned seat = 0; seat < Match::seatCount; ++seat)
    {
        if (seats[seat] == SeatKind::Empty && shownJoined > 0 &&
            takeSeat(seat, settings.usesController(seat) ? SeatKind::Pad : SeatKind::Keys))
            --shownJoined;
        // Called for the empty seats too, which takeSeat has not drawn.
        showSeat(seat);
    }
    // The starting point that startMatch compares with, to tell whether the number of players was
    // changed here.
    joinedOnEntry = joined;
    Debug::log<JoinState>("Join screen with " + std::to_string(joined) + " seats taken", LogLevel::Info);
    return true;
}

bool JoinState::seatExists(unsigned seat) const
{
    // The order of the tests matters: the range and the context are checked before the simulation
    // is asked for the seat.
    return seat < Match::seatCount && context && context->session->simulation.seat(seat) != nullptr;
}

int JoinState::seatOfDashKey(int key) const
{
    // Seats played with a pad are passed over, so their key binding stays free for others. If two
    // seats share a dash key, the lower one gets it.
    for (unsigned seat = 0; seat < Match::seatCount; ++seat)
    {
        if (!context->settingsManager->usesController(seat) &&
            context->settingsManager->getKeyBinding(playerName(seat), "dash") == key)
            return static_cast<int>(seat);
    }
    return -1;
}

bool JoinState::takeSeat(unsigned seat, SeatKind kind)
{
    // The only way into a seat: it refuses one the level lacks or one already taken. So a seat is
    // never listed twice in joinOrder, and joined cannot pass the number of seats.
    if (!seatExists(seat) || seats[seat] != SeatKind::Empty || kind == SeatKind::Empty)
        return false;
    seats[seat] = kind;
    joinOrder[joined++] = seat;
    Debug::log<JoinState>("Player " + std::to_string(seat + 1) + " joined", LogLevel::Info);
    showSeat(seat);
    return true;
}

void JoinState::leaveSeat(unsigned seat)
{
    if (seat >= Match::seatCount || seats[seat] == SeatKind::Empty)
        return;
    // Without this, the bot would be back in its seat the next time init reads the settings.
    if (seats[seat] == SeatKind::Bot)
        context->settingsManager->setBotSkill(seat, BotSkill::Off);
    seats[seat] = SeatKind::Empty;
    unsigned kept = 0;
    // Closes the gap in place and keeps the order: if 1, 0, 2 joined and seat 0 leaves, 1, 2
    // remain and joined drops to 2.
    for (unsigned i = 0; i < joined; ++i)
    {
        if (joinOrder[i] != seat)
            joinOrder[kept++] = joinOrder[i];
    }
    joined = kept;
    Debug::log<JoinState>("Player " + std::to_string(seat + 1) + " left", LogLevel::Info);
    showSeat(seat);
}

void JoinState::cycleBot(unsigned seat)
{
    // Each press moves one step on: empty, Easy, Normal, Hard and empty again. A seat held by a
    // person falls through both branches and stays as it is.
    if (!context || !seatExists(seat))
        return;
    SettingsManager& settings = *context->settingsManager;
    if (seats[seat] == SeatKind::Empty)
    {
        // The skill is set before the seat is taken, because takeSeat shows the panel at once and
        // reads the skill from the settings.
        settings.setBotSkill(seat, BotSkill::Easy);
        takeSeat(seat, SeatKind::Bot);
    }
    else if (seats[seat] == SeatKind::Bot)
    {
        const BotSkill skill = settings.getBotSkill(seat);
        if (skill == BotSkill::Hard)
        {
            leaveSeat(seat);
            return;
        }
        settings.setBotSkill(seat, skill == BotSkill::Easy ? BotSkill::Normal : BotSkill::Hard);
        Debug::log<JoinState>("Player " + std::to_string(seat + 1) + " is a " +
                                  botSkillName(settings.getBotSkill(seat)) + " bot",
                              LogLevel::Info);
        showSeat(seat);
    }
}

void JoinState::showSeat(unsigned seat)
{
    const Panel& panel = panels[seat];
    // Before the first init the panels have no widgets to update.
    if (!panel.state)
        return;
    const bool taken = seats[seat] != SeatKind::Empty;
    std::string text;
    // The order of the cases counts: a missing seat is named first, then a bot, then a person, and
    // only an empty seat gets the hint on how to join.
    if (!seatExists(seat))
        text = "No place on this level";
    else if (seats[seat] == SeatKind::Bot)
        text = "Bot: " + botSkillName(context->settingsManager->getBotSkill(seat));
    else if (taken)
        text = "Ready!\nHold dash to leave";
    else if (context->settingsManager->usesController(seat))
        text = "Press A or Start to join";
    else
        text = "Press " + keyName(*context->settingsManager, seat, "dash") + " to join";
    panel.state->setText(text);
    panel.state->getRenderer()->setTextColor(taken ? screenParts::highlight : screenParts::text);
    panel.veil->setVisible(!taken);
    if (panel.botButton)
    {
        // A player's seat is theirs: the button serves empty seats and bots.
        panel.botButton->setVisible(seatExists(seat) && (!taken || seats[seat] == SeatKind::Bot));
        panel.botButton->setText(seats[seat] == SeatKind::Bot ? "Harder / out" : "Add bot");
    }
    if (startHint)
        startHint->setText(joined > 0 ? "Return starts the match" : "Press your dash key to join");
}

bool JoinState::handleEvent(const sf::Event& event)
{
    if (!context)
        return false;
    if (event.type == sf::Event::KeyPressed)
    {
        // Dash keys are looked up before Return and Backspace, so a player who has bound one of
        // those to dash joins with it instead of starting the match or sending someone away.
        const int seat = seatOfDashKey(event.key.code);
        if (seat >= 0)
        {
            const auto index = static_cast<unsigned>(seat);
            // A key held down repeats its press; only the first counts. The
            // press that joins does not count towards leaving.
            if (dashHeld[index] == keyUp)
            {
                // A press on a taken seat starts the clock at 0, from which update counts on. This
                // holds for a bot's seat as well, so holding that seat's dash key sends the bot
                // away.
                if (seats[index] != SeatKind::Empty)
                    dashHeld[index] = 0;
                else if (takeSeat(index, SeatKind::Keys))
                {
                    context->soundManager->play(SoundEffect::MenuPress);
                    dashHeld[index] = heldSinceJoining;
                }
            }
            // Used up even when the seat could not be taken, so the key does nothing else on this
            // screen.
            return true;
        }
        if (event.key.code == sf::Keyboard::Return)
            return startMatch();
        if (event.key.code == sf::Keyboard::BackSpace)
        {
            // With nobody left to remove, Backspace goes back instead.
            if (joined == 0)
                return backToMainMenu();
            leaveSeat(joinOrder[joined - 1]);
            context->soundManager->play(SoundEffect::MenuHover);
            return true;
        }
    }
    if (event.type == sf::Event::KeyReleased)
    {
        const int seat = seatOfDashKey(event.key.code);
        if (seat >= 0)
        {
            // Ends a hold that was too short to leave, and makes the next press count again.
            dashHeld[static_cast<unsigned>(seat)] = keyUp;
            return true;
        }
    }
    return GameState::handleEvent(event);
}

void JoinState::update(float deltaTime)
{
    for (unsigned seat = 0; seat < Match::seatCount; ++seat)
    {
        // Values below zero are markers, for a key that is up or one held since joining, and not
        // times; they must stay negative to be skipped here.
        if (dashHeld[seat] < 0)
            continue;
        dashHeld[seat] += deltaTime;
        if (dashHeld[seat] >= leaveHold)
        {
            leaveSeat(seat);
            context->soundManager->play(SoundEffect::MenuHover);
            // Held on, the key does not join again until it is let go.
            dashHeld[seat] = heldSinceJoining;
        }
    }
}

bool JoinState::handleGamepad(const MenuInput::Press& press)
{
    switch (press.command)
    {
    case MenuCommand::Press:
    case MenuCommand::Pause:
    {
        // A or Start on a pad nobody has claimed takes the first empty seat.
        std::vector<bool> waiting(Match::seatCount);
        // Only seats that exist and are empty are offered, so a new pad cannot be given somebody's
        // place.
        for (unsigned seat = 0; seat < Match::seatCount; ++seat)
            waiting[seat] = seatExists(seat) && seats[seat] == SeatKind::Empty;
        // A result below zero means that the press claimed no seat; it is then judged further down
        // as a press from a pad that is not joining.
        const int claimed = context->inputManager->claimByPress(press, waiting);
        if (claimed >= 0)
        {
            const auto seat = static_cast<unsigned>(claimed);
            // Set before takeSeat: the player now uses a pad here even if the settings had the
            // seat on keys.
            context->settingsManager->usesController(seat) = true;
            if (takeSeat(seat, SeatKind::Pad))
                context->soundManager->play(SoundEffect::MenuPress);
            return true;
        }
        // Press from a pad that claims nothing is swallowed, so a repeated A does not start the
        // match. Pause does start it, but only when a pad player has a seat.
        if (press.command == MenuCommand::Press ||
            std::find(seats.begin(), seats.end(), SeatKind::Pad) == seats.end())
            return true;
        return startMatch();
    }
    default:
        // The base hands the command to menuCommand below, so Back on a pad leads to the main
        // menu.
        return GameState::handleGamepad(press);
    }
}

bool JoinState::menuCommand(MenuCommand command)
{
    // The base version is not called, so the direction commands do not move the focus here and
    // count as unused.
    switch (command)
    {
    case MenuCommand::Back:
        return backToMainMenu();
    case MenuCommand::Pause:
    case MenuCommand::Press:
        return startMatch();
    default:
        return false;
    }
}

bool JoinState::startMatch()
{
    // With no seat taken the command counts as unused and nothing is started.
    if (!context || joined == 0)
        return false;
    // The match gets its seats before the change of screen is requested, so the next screen finds
    // it ready. The count is saved only when it differs from the one on entry: a stored 4 on a
    // level with two seats starts as 2 and stays 4 if nobody joins or leaves.
    context->session->match.start(seats, context->settingsManager->getRounds());
    // Kept when the players changed it, for the next time the screen opens.
    if (joined != joinedOnEntry)
        context->settingsManager->players = joined;
    Debug::log<JoinState>("Match of " + std::to_string(joined) + " players to " +
                              std::to_string(context->session->match.roundsToWin) + " round wins",
                          LogLevel::Info);
    // Queued like any change of screen, so this one stays current until the requests are applied.
    context->gameStateManager->replace(matchScreen);
    return true;
}
