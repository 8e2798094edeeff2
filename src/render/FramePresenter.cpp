/*
 * Copies parts of a window's back buffer to the screen through a GLX extension. canShowParts looks
 * the copy function up once per OpenGL context and keeps it in contexts; showParts reads it from
 * there, so canShowParts must come first. showParts notes its context in lastShownIn, which
 * showedLastFrameOf compares with the active one.
 */
#include "render/FramePresenter.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Context.hpp>

#include <GL/glx.h>

#include <cstring>
#include <sstream>
#include <string>

namespace
{

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

bool offers(const char* extensions, const std::string& name)
{
    std::istringstream words(extensions ? extensions : "");
    std::string word;
    // Compares whole words, so a longer extension name that contains this one does not match.
    while (words >> word)
    {
        if (word == name)
            return true;
    }
    return false;
}

} // namespace

bool FramePresenter::canShowParts(sf::RenderWindow& window)
{
    if (!window.setActive(true))
        return false;
    const sf::Uint64 context = sf::Context::getActiveContextId();
    auto known = contexts.find(context);
    if (known == contexts.end())
    {
        // Null is stored too, so a context without the extension is not queried again. The
        // extension list is checked first because glXGetProcAddressARB can return a pointer even
        // for an unsupported function.
        void (*copy)() = nullptr;
        Display* display = glXGetCurrentDisplay();
        if (display && glXGetCurrentDrawable() != 0 &&
            offers(glXQueryExtensionsString(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer"))
            copy = glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA"));
        known = contexts.emplace(context, copy).first;
    }
    return known->second != nullptr;
}

bool FramePresenter::showedLastFrameOf(sf::RenderWindow& window)
{
    return lastShownIn != 0 && window.setActive(true) && sf::Context::getActiveContextId() == lastShownIn;
}

void FramePresenter::showParts(sf::RenderWindow& window, const std::vector<sf::IntRect>& areas)
{
    if (!window.setActive(true))
        return;
    const auto copy = reinterpret_cast<CopySubBuffer>(contexts[sf::Context::getActiveContextId()]);
    if (!copy)
        return;
    lastShownIn = sf::Context::getActiveContextId();
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    // In a window 600 high, an area with top 100 and height 50 is copied from row 450.
    const int height = static_cast<int>(window.getSize().y);
    // GLX counts rows from the bottom.
    for (const sf::IntRect& area : areas)
        copy(display, drawable, area.left, height - (area.top + area.height), area.width, area.height);
}
