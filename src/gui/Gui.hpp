#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

namespace gui
{

// Placeholder until the widget toolkit lands: draws nothing.
class Gui
{
public:
    void setTarget(sf::RenderWindow& window) { target = &window; }
    bool handleEvent(const sf::Event&) { return false; }
    void draw() {}
    void removeAllWidgets() {}

private:
    sf::RenderWindow* target = nullptr;
};

} // namespace gui
