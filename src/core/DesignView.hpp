#pragma once

#include "core/DesignSize.hpp"

#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

// The window shows the design scaled uniformly, centred, with black bars
// where the shapes differ.

// A view of the whole design whose viewport is the largest centred rectangle
// of the design's shape inside a window of the given size, on whole pixels.
sf::View makeDesignView(sf::Vector2u windowSize);
