/*
 * Builds a still screen from the session's match once, in init, and then only counts time and
 * waits for a press. The timer, the keyboard and the gamepad all end in goOn, which replaces this
 * screen with the results.
 */
#include "states/WinnerState.hpp"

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
const sf::Vector2f characterSize(360, 360);
const sf::Vector2f frameSize(520, 520);
} // namespace

bool WinnerState::init(const ScreenContext& screenContext)
{
    // Runs first, since the lines below read the inherited context and not the parameter.
    GameState::init(screenContext);
    shownTime = 0;
    const Match& match = context->session->match;
    const int winner = match.winner();
    auto& gui = *context->gui;
    gui.removeAllWidgets();
    screenParts::addBackdrop(*context);
    // Players count from 0 in the match and from 1 on screen, so winner 0 reads "Player 1".
    const std::string title = "Player " + std::to_string(winner + 1) + " wins the match!";
    gui.add(screenParts::createTitle(title, 88, designWidth / 2.f, 70), "");
    Debug::log<WinnerState>(title + " (" + std::to_string(match.roundsPlayed) + " rounds)", LogLevel::Info);

    const sf::Vector2f frameCorner((designWidth - frameSize.x) / 2, 220);
    auto frame = screenParts::createFrame(frameCorner, frameSize);
    frame->getRenderer()->setBorderColor(screenParts::highlight);
    frame->getRenderer()->setBorders(5);
    gui.add(frame, "");
    // A negative winner has no picture to index, so the frame then stays empty. The picture is
    // centred with (520 - 360) / 2 = 80 pixels of room on each side.
    if (winner >= 0)
        gui.add(screenParts::createPicture(assetFiles::characters[winner],
                                           frameCorner + (frameSize - characterSize) / 2.f, characterSize),
                "");
    gui.add(screenParts::createText(std::to_string(match.wins[static_cast<unsigned>(winner < 0 ? 0 : winner)]) +
                                        " round wins",
                                    40, designWidth / 2.f, 790),
            "");
    gui.add(screenParts::createText("Press a key for the results", 26, designWidth / 2.f, 900), "");
    context->soundManager->play(SoundEffect::Results);
    return true;
}

void WinnerState::update(float deltaTime)
{
    shownTime += deltaTime;
    if (shownTime >= shownFor)
        goOn();
}

bool WinnerState::handleEvent(const sf::Event& event)
{
    // Keys count only after half a second, so one still being hit from the round doesn't skip the
    // screen. Escape is left to the base class at any time.
    if (event.type == sf::Event::KeyPressed && event.key.code != sf::Keyboard::Escape && shownTime > 0.5f)
    {
        goOn();
        return true;
    }
    return GameState::handleEvent(event);
}

bool WinnerState::handleGamepad(const MenuInput::Press& press)
{
    // Other commands do nothing here, yet they too are reported as handled.
    if (press.command == MenuCommand::Press || press.command == MenuCommand::Pause)
        goOn();
    return true;
}

void WinnerState::goOn()
{
    if (context)
        context->gameStateManager->replace(ScreenId::Death);
}
