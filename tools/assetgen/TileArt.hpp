#pragma once

#include <string>

// Tile ids of the arena tileset (local ids; a map's gid is id + firstgid).
// The map in tools/maps uses these, so they are part of the level's format.
namespace tile
{
const int tileSize = 32;
const int columns = 8;
const int rows = 8;
const int floorPlain = 0;     // 0..3: plain slabs
const int floorCracked = 4;
const int floorMossy = 5;
const int floorWorn = 6;
const int floorGrate = 7;
const int floorShadowNorth = 8;
const int floorShadowWest = 9;
const int floorShadowNorthWest = 10;
const int floorShadowCorner = 11;
const int floorRune = 12;
const int floorBrass = 13;
const int floorLamp = 14;
const int floorMoss2 = 15;
const int wallFirst = 16;     // 16 + mask of wall neighbours: north 1, east 2, south 4, west 8
const int emblemFirst = 32;   // 4 x 4 tiles in columns 0..3 of rows 4..7
const int turretDown = 36;
const int turretUp = 37;
const int turretRight = 38;
const int turretLeft = 39;
const int turretRound = 44;
const int brazier = 45;
const int crystal = 46;
const int vinesLeft = 52;     // foreground, drawn over the players
const int vinesRight = 53;
const int banner = 54;
const int leaves = 55;
}

// Draws the tileset "Maps/arena_tiles.png" under the asset directory.
bool generateTiles(const std::string& assetDirectory);
