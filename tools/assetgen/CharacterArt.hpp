#pragma once

#include "assetgen/Canvas.hpp"

#include <string>

class TextRenderer;

// The four player characters "Player/<colour>.png" (64 x 64, seen from above,
// facing up), their portraits "Player/<colour>-portrait.png" (100 x 100, the
// game shows them at 1.5x) and the bullet "Projectile/projectile.png" (16 x 16).
bool generateCharacters(const std::string& assetDirectory, const TextRenderer& text);

// Player 0..3 (black, white, green, red) drawn at `scale` times the sprite
// size, for the menu pictures.
Canvas drawPlayerFigure(int player, int scale);
