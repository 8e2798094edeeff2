#include "states/GameState.hpp"

#include "app/Game.hpp"
#include "app/GuiContext.hpp"
#include "gui/Gui.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"

#include <SFML/Window/Event.hpp>

GameState::~GameState() = default;

bool GameState::init(Game& newGame)
{
    game = &newGame;
    for (const auto& object : game->gameObjectManager->objects)
        object->active = false;
    return true;
}

void GameState::update(float /*deltaTime*/)
{
}

void GameState::handleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::KeyPressed)
        menuCommand(MenuInput::commandForKey(event.key.code));
}

void GameState::handleGamepad(const MenuInput::Press& press)
{
    menuCommand(press.command);
}

void GameState::menuCommand(MenuCommand command)
{
    if (!getGuiContext().gui)
        return;
    gui::Gui& gui = *getGuiContext().gui;
    switch (command)
    {
    case MenuCommand::Up:
        gui.moveFocus(gui::FocusDirection::Up);
        break;
    case MenuCommand::Down:
        gui.moveFocus(gui::FocusDirection::Down);
        break;
    case MenuCommand::Left:
        gui.moveFocus(gui::FocusDirection::Left);
        break;
    case MenuCommand::Right:
        gui.moveFocus(gui::FocusDirection::Right);
        break;
    case MenuCommand::Press:
        gui.pressFocused();
        break;
    default:
        break;
    }
}

bool GameState::isStill() const
{
    return false;
}
