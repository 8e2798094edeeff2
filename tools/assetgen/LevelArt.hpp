#pragma once

#include <string>

// Writes the generated arenas (Maps/field.tmx, pillars.tmx, corridors.tmx,
// ring.tmx and crossroads.tmx) under the asset directory: Tiled maps on the
// arena tileset, each the same under both mirrors so that no seat is
// favoured.
bool generateLevels(const std::string& assetDirectory);
