#include "states/PauseState.hpp"

#include "app/Game.hpp"
#include "app/GuiContext.hpp"
#include "core/DesignSize.hpp"
#include "gameplay/AudioComponent.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "states/GameStateManager.hpp"
#include "states/ScreenButton.hpp"

#include <SFML/Graphics/Color.hpp>

namespace
{
const sf::Vector2f screenSize(designWidth, designHeight);
const sf::Vector2f buttonSize(320, 84);
constexpr float buttonX = (designWidth - 320) / 2.f;
} // namespace

bool PauseState::init(Game& newGame)
{
    // Not the base's init: every object stays as the game left it.
    game = &newGame;
    auto& gui = *getGuiContext().gui;

    // A dim veil over the whole play screen, which also keeps the mouse off
    // what lies beneath.
    auto veil = gui::Label::create("Paused");
    veil->setSize(screenSize);
    veil->setTextSize(96);
    veil->setHorizontalAlignment(gui::Label::HorizontalAlignment::Center);
    veil->setVerticalAlignment(gui::Label::VerticalAlignment::Top);
    veil->getRenderer()->setPadding(0, 300, 0, 0);
    veil->getRenderer()->setBackgroundColor(sf::Color(0, 0, 0, 160));
    veil->getRenderer()->setBorderColor(sf::Color::Transparent);
    veil->getRenderer()->setTextColor(sf::Color::White);

    auto* states = game->gameStateManager;
    auto resumeButton =
        createTextButton("Resume", {buttonX, 500}, buttonSize, *game->soundManager, [this] { resume(); });
    auto menuButton = createTextButton("Main menu", {buttonX, 620}, buttonSize, *game->soundManager,
                                       [states] { states->changeState("MainMenuState"); });

    overlay = {veil, resumeButton, menuButton};
    for (const auto& widget : overlay)
        gui.add(widget, "");
    gui.setFocusedWidget(resumeButton);
    return true;
}

void PauseState::update(float deltaTime)
{
    if (!game)
        return;
    auto jukebox = game->gameObjectManager->findObject("Jukebox");
    if (jukebox && jukebox->active)
    {
        if (auto audio = jukebox->getComponent<AudioComponent>())
            audio->update(deltaTime);
    }
}

void PauseState::menuCommand(MenuCommand command)
{
    if (command == MenuCommand::Pause || command == MenuCommand::Back)
        resume();
    else
        GameState::menuCommand(command);
}

void PauseState::resume()
{
    // Before the first pause there is no overlay, and no game to go back to.
    if (!game)
        return;
    auto& gui = *getGuiContext().gui;
    for (const auto& widget : overlay)
        gui.remove(widget);
    overlay.clear();
    game->gameStateManager->resumePlay();
}
