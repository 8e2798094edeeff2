#pragma once

#include <string>

// Synthesises and writes the sound effects of the asset table:
// the dash, a player's death, the dash hand-over shove, a spawner's shot,
// menu hover and press, the start of a game and its results.
bool generateSoundEffects(const std::string& assetDirectory);
