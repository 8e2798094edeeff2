#pragma once

#include <SFML/Graphics/Color.hpp>

// Debug-view outline colour of a collider, chosen by its owner's type:
// players green, objects with bit 0x08 red, everything else yellow.
sf::Color colliderOutlineColor(int ownerType);
