#include "support/ProcessDisplay.hpp"

#include "support/XvfbDisplay.hpp"

#include <SFML/Window/Context.hpp>

namespace
{
// Never deleted (see the header), and held here rather than in a local that
// is never read: the optimiser drops such a local, and SFML's own pointer to
// the context goes as soon as a test's window becomes the current context,
// after which the leak checker finds nothing holding it.
sf::Context* processContext = nullptr;
} // namespace

const XvfbDisplay& useProcessDisplay()
{
    static XvfbDisplay display;
    display.makeDefault();
    if (processContext == nullptr)
        processContext = new sf::Context();
    return display;
}
