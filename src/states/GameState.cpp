/*
 * Gives the screens their shared behaviour: a clean start in init and the way from raw input to an
 * action. Key presses and gamepad presses both become a MenuCommand and meet in the virtual
 * menuCommand, so a screen that overrides it changes both at once. The boolean results tell the
 * caller whether to offer the input to the next screen.
 */
#include "states/GameState.hpp"

#include "audio/SoundManager.hpp"
#include "gui/Gui.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "states/GameStateManager.hpp"
#include "states/ScreenContext.hpp"

#include <SFML/Window/Event.hpp>

GameState::~GameState() = default;

bool GameState::init(const ScreenContext& newContext)
{
    // Only the address is kept, so the caller's object must stay in place while the screen is in
    // use.
    context = &newContext;
    for (const auto& object : context->gameObjectManager->objects)
        object->active = false;
    return true;
}

void GameState::update(float /*deltaTime*/)
{
}

void GameState::covered()
{
}

void GameState::uncovered()
{
}

void GameState::leave()
{
}

bool GameState::handleEvent(const sf::Event& event)
{
    return event.type == sf::Event::KeyPressed && menuCommand(MenuInput::commandForKey(event.key.code));
}

bool GameState::handleGamepad(const MenuInput::Press& press)
{
    return menuCommand(press.command);
}

bool GameState::menuCommand(MenuCommand command)
{
    if (!context)
        return false;
    gui::Gui& gui = *context->gui;
    // Moving the focus sounds as hovering does.
    if (command == MenuCommand::Up || command == MenuCommand::Down || command == MenuCommand::Left ||
        command == MenuCommand::Right)
        context->soundManager->play(SoundEffect::MenuHover);
    switch (command)
    {
    case MenuCommand::Up:
        gui.moveFocus(gui::FocusDirection::Up);
        return true;
    case MenuCommand::Down:
        gui.moveFocus(gui::FocusDirection::Down);
        return true;
    case MenuCommand::Left:
        gui.moveFocus(gui::FocusDirection::Left);
        return true;
    case MenuCommand::Right:
        gui.moveFocus(gui::FocusDirection::Right);
        return true;
    case MenuCommand::Press:
        gui.pressFocused();
        return true;
    default:
        return false;
    }
}

bool GameState::escapeTapped()
{
    // Goes through the virtual call, so an overriding screen decides what Back does.
    return menuCommand(MenuCommand::Back);
}

bool GameState::backToMainMenu()
{
    if (!context)
        return false;
    // Only queued: the calling screen is still current when this returns.
    context->gameStateManager->replace(ScreenId::MainMenu);
    return true;
}

bool GameState::isStill() const
{
    return false;
}
