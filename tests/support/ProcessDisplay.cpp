#include "support/ProcessDisplay.hpp"

#include "support/XvfbDisplay.hpp"

#include <SFML/Window/Context.hpp>

const XvfbDisplay& useProcessDisplay()
{
    static XvfbDisplay display;
    display.makeDefault();
    static sf::Context* const keepDriverLoaded = new sf::Context();
    (void)keepDriverLoaded;
    return display;
}
