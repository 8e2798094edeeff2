#pragma once

#include <SFML/System/Vector2.hpp>

// Angles are in degrees, turned into radians with this rounded pi, so the
// patterns and the facing come out exactly as tuned.
inline constexpr double roundedPi = 3.14159;
inline constexpr double degreesToRadians = roundedPi / 180;
inline constexpr double degreesPerRadian = 180 / roundedPi;

// Scales v to unit length with the fast inverse square root (three refinement
// steps). Vectors whose squared length truncates to 0 or 1 come back as they
// are, so a zero vector stays zero and anything shorter than sqrt(2) keeps its
// length.
sf::Vector2f normalize(sf::Vector2f v);

// v scaled to length 1 exactly; a zero vector stays zero.
sf::Vector2f unitVector(sf::Vector2f v);
