#pragma once

#include <cstddef>
#include <memory>
#include <vector>

struct TmxMap;

namespace sf
{
class Sprite;
class Texture;
} // namespace sf

// What one tile layer of the map becomes, ready for GameObjectFactory::createLayer.
struct BuiltLayer
{
    int type = 0;
    std::vector<std::shared_ptr<sf::Sprite>> tiles;
    int drawOrder = 0;
    // Cells whose id matches no tileset or no tile of its image, left empty.
    std::size_t unmatchedCells = 0;
};

// Turns a tile layer of the parsed map into tile sprites, a type and a draw order.
class LayerBuilder
{
public:
    // `tilesetTextures` holds the image of each of the map's tilesets, in the
    // map's order (null for one that is missing). Cells whose id finds no
    // tileset or no tile in its image are skipped, like empty ones; a hidden
    // layer gets no tiles. The tiles come in the order the editor draws them.
    static BuiltLayer build(const TmxMap& map, std::size_t layerIndex, int backgroundLayerCount,
                            const std::vector<std::shared_ptr<sf::Texture>>& tilesetTextures);
};
