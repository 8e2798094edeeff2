#pragma once

#include <SFML/Graphics/Image.hpp>

#include <string>

// The icon a window offers the desktop in its _NET_WM_ICON property (the
// first one when there are several sizes); an empty image when it has none.
// Throws std::runtime_error when the display cannot be reached.
sf::Image readWindowIcon(const std::string& displayName, unsigned long window);
