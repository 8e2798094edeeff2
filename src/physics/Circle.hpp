#pragma once

#include <SFML/System/Vector2.hpp>

// A circle copied out of a circle collider for one overlap test.
struct Circle
{
    sf::Vector2f center;
    float radius = 0;
};
