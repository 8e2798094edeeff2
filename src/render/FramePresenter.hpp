#pragma once

#include <SFML/Config.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <map>
#include <vector>

namespace sf
{
class RenderWindow;
}

// Puts parts of the window's back buffer on screen without swapping the
// buffers, where the driver offers it (GLX_MESA_copy_sub_buffer, asked of
// each GL context once). The back buffer then keeps the frame, as GL keeps
// every buffer that is not swapped, so the next frame need only draw what
// changes and put those parts on screen: on a software renderer far less
// than drawing and copying the whole window every frame.
class FramePresenter
{
public:
    // Whether the window, in its context as it is now, can show parts.
    bool canShowParts(sf::RenderWindow& window);
    // Copies the areas (window pixels from the top left) of the back buffer
    // to the screen. Only after canShowParts said yes.
    void showParts(sf::RenderWindow& window, const std::vector<sf::IntRect>& areas);
    // Whether the latest frame shown was shown in parts from the window's
    // back buffer as it is now: a swap or a window made again (a new
    // context) leaves nothing known there.
    bool showedLastFrameOf(sf::RenderWindow& window);
    // The latest frame was swapped onto the screen.
    void swapped() { lastShownIn = 0; }

private:
    // The context whose back buffer the latest frame was shown from; 0 when
    // it was swapped.
    sf::Uint64 lastShownIn = 0;
    // glXCopySubBufferMESA of each context, null where there is none.
    std::map<sf::Uint64, void (*)()> contexts;
};
