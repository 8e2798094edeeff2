#pragma once

#include <SFML/System/Vector2.hpp>

// Scales v to unit length with the fast inverse square root (three refinement
// steps). Vectors whose squared length truncates to 0 or 1 come back as they
// are, so a zero vector stays zero and anything shorter than sqrt(2) keeps its
// length.
sf::Vector2f normalize(sf::Vector2f v);

// v scaled to length 1 exactly; a zero vector stays zero.
sf::Vector2f unitVector(sf::Vector2f v);
