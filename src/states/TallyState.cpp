/*
 * Shows how a match stands between two rounds, then moves on to the next. Entering the screen
 * builds every widget once from the session's match; after that only the time shown changes.
 * Running out of time, a key and a gamepad press all end in the same call, which replaces this
 * screen. The time shown is reset on entry, counted up by each update and also read when a key
 * arrives.
 */
#include "states/TallyState.hpp"

#include "assets/AssetFiles.hpp"
#include "audio/SoundManager.hpp"
#include "core/Debug.hpp"
#include "core/DesignSize.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "simulation/GameSession.hpp"
#include "states/GameStateManager.hpp"
#include "states/ScreenContext.hpp"
#include "states/ScreenParts.hpp"

#include <SFML/Window/Event.hpp>

#include <string>

namespace
{
const sf::Vector2f columnSize(300, 420);
constexpr float columnGap = 40;
constexpr float columnTop = 330;
const sf::Vector2f portraitSize(150, 150);
constexpr float pipSize = 30;
constexpr float pipGap = 12;
} // namespace

// The base class's init runs before the context is first read. The match is only read here, so its
// wins and round count must be settled before this screen is entered.
bool TallyState::init(const ScreenContext& screenContext)
{
    GameState::init(screenContext);
    shownTime = 0;
    const Match& match = context->session->match;
    auto& gui = *context->gui;
    gui.removeAllWidgets();
    screenParts::addBackdrop(*context);
    gui.add(screenParts::createTitle("Round " + std::to_string(match.roundsPlayed), 88, designWidth / 2.f, 70), "");
    // Seats count from 0 and players from 1, so a win for seat 2 reads "Player 3 wins the round".
    const std::string outcome = match.roundWinner == Match::nobody
                                    ? "Nobody wins the round"
                                    : "Player " + std::to_string(match.roundWinner + 1) + " wins the round";
    gui.add(screenParts::createText(outcome, 48, designWidth / 2.f, 190, screenParts::highlight), "");
    Debug::log<TallyState>("Round " + std::to_string(match.roundsPlayed) + ": " + outcome, LogLevel::Info);

    const float count = static_cast<float>(match.playerCount());
    // Centres the row of columns: two players take 2 * 300 + 40 = 640, four take 4 * 300 + 3 * 40
    // = 1320, and half of what remains is the left margin. The player count has to agree with the
    // seats in play below, or the row sits off centre.
    float left = (designWidth - count * columnSize.x - (count - 1) * columnGap) / 2;
    for (unsigned seat = 0; seat < Match::seatCount; ++seat)
    {
        // A skipped seat doesn't move `left`, so no gap stays for it: with seats 0 and 2 in play,
        // Player 1 and Player 3 stand side by side.
        if (!match.inPlay(seat))
            continue;
        const float centreX = left + columnSize.x / 2;
        const bool wonThis = static_cast<int>(seat) == match.roundWinner;
        auto frame = screenParts::createFrame({left, columnTop}, columnSize);
        if (wonThis)
            frame->getRenderer()->setBorderColor(screenParts::highlight);
        gui.add(frame, "");
        gui.add(screenParts::createText("Player " + std::to_string(seat + 1), 36, centreX, columnTop + 20), "");
        // Portraits are looked up by seat, not by column, so a player keeps the same one whoever
        // else plays.
        gui.add(screenParts::createPicture(assetFiles::portraits[seat],
                                           {centreX - portraitSize.x / 2, columnTop + 80}, portraitSize),
                "");
        // One pip for every win the match needs, lit for each won.
        const float wins = static_cast<float>(match.roundsToWin);
        // For three wins the row is 3 * 30 + 2 * 12 = 114 wide: the pips start at 57 and 15 left
        // of the centre and 27 right of it, the last ending at 57.
        const float pipsWidth = wins * pipSize + (wins - 1) * pipGap;
        for (unsigned pip = 0; pip < match.roundsToWin; ++pip)
        {
            auto mark = screenParts::createFrame(
                {centreX - pipsWidth / 2 + static_cast<float>(pip) * (pipSize + pipGap), columnTop + 270},
                {pipSize, pipSize});
            if (pip < match.wins[seat])
                mark->getRenderer()->setBackgroundColor(screenParts::highlight);
            gui.add(mark, "");
        }
        gui.add(screenParts::createText(std::to_string(match.wins[seat]) + " of " +
                                            std::to_string(match.roundsToWin),
                                        28, centreX, columnTop + 330),
                "");
        left += columnSize.x + columnGap;
    }
    gui.add(screenParts::createText("The next round starts in a moment: press a key to start it now", 26,
                                    designWidth / 2.f, 900),
            "");
    return true;
}

void TallyState::update(float deltaTime)
{
    shownTime += deltaTime;
    if (shownTime >= shownFor)
        goOn();
}

// Escape, and a key in the first half second, fall through to the base class instead of starting
// the round.
bool TallyState::handleEvent(const sf::Event& event)
{
    // A press soon after the round ended is the last one of the game, not for the tally.
    if (event.type == sf::Event::KeyPressed && event.key.code != sf::Keyboard::Escape && shownTime > 0.5f)
    {
        goOn();
        return true;
    }
    return GameState::handleEvent(event);
}

// Every press counts as handled, even one that does nothing here.
bool TallyState::handleGamepad(const MenuInput::Press& press)
{
    if (press.command == MenuCommand::Press || press.command == MenuCommand::Pause)
        goOn();
    return true;
}

// Does nothing while there is no context.
void TallyState::goOn()
{
    if (context)
        context->gameStateManager->replace(nextRound);
}
