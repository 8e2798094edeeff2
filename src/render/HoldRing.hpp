#pragma once

#include <SFML/System/Vector2.hpp>

namespace sf
{
class RenderTarget;
}

// A ring that fills clockwise from the top as a key is held: on a dark disc,
// the part still to go faint, the part held bright.
class HoldRing
{
public:
    // `progress` from 0 (nothing shown) to 1 (full), in the target's view.
    void draw(sf::RenderTarget& target, float progress) const;

    sf::Vector2f centre;
    float radius = 56;
    float thickness = 14;
};
