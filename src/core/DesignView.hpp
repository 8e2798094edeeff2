#pragma once

#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

// Every screen is laid out for one design size; the window shows that design
// scaled uniformly, centred, with black bars where the shapes differ.
constexpr unsigned designWidth = 1920;
constexpr unsigned designHeight = 1080;

// A view of the whole design whose viewport is the largest centred rectangle
// of the design's shape inside a window of the given size, on whole pixels.
sf::View makeDesignView(sf::Vector2u windowSize);
