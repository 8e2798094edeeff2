#pragma once

#include <SFML/Graphics/RenderWindow.hpp>

#include <memory>

namespace gui
{
class Gui;
}

// The one GUI of the process, which the screens fill and empty.
struct GuiContext
{
    std::shared_ptr<gui::Gui> gui;
    // The window the GUI draws into; only used to bind the GUI.
    sf::RenderWindow* window = nullptr;
};

GuiContext& getGuiContext();
