#pragma once

#include <SFML/System/Vector2.hpp>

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

// The picture one tileset cuts its tiles from: the texture they are drawn
// with and its size in pixels, which alone decides where the tiles lie.
struct TilesetImage
{
    std::shared_ptr<sf::Texture> texture;
    sf::Vector2u size;
};

// Turns a tile layer of the parsed map into tile sprites, a type and a draw order.
class LayerBuilder
{
public:
    // `tilesetImages` holds the picture of each of the map's tilesets, in the
    // map's order (of size (0, 0) for one that is missing). Cells whose id
    // finds no tileset or no tile in its picture are skipped, like empty
    // ones; a hidden layer gets no tiles. The tiles come in the order the
    // editor draws them. A picture without a texture still cuts its tiles,
    // which are then bound to no texture: that is for checks made without
    // a graphics driver.
    static BuiltLayer build(const TmxMap& map, std::size_t layerIndex, int backgroundLayerCount,
                            const std::vector<TilesetImage>& tilesetImages);
    // The same with each texture's own size (null for a missing picture).
    static BuiltLayer build(const TmxMap& map, std::size_t layerIndex, int backgroundLayerCount,
                            const std::vector<std::shared_ptr<sf::Texture>>& tilesetTextures);
};
