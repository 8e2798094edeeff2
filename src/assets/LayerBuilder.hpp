#pragma once

#include "render/AnimatedTilesComponent.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct TmxColor;
struct TmxMap;
struct TmxObject;
struct TmxObjectGroup;
struct TmxProperty;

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
    // Tiles that change over time, drawn apart from the still ones over them.
    std::vector<AnimatedTile> animated;
};

// The picture of one tile of an image collection.
struct CollectionTile
{
    int id = 0;
    std::shared_ptr<sf::Texture> texture;
    sf::Vector2u size;
};

// The picture one tileset cuts its tiles from: the texture they are drawn
// with and its size in pixels, which alone decides where the tiles lie. An
// image collection has a picture per tile instead.
struct TilesetImage
{
    std::shared_ptr<sf::Texture> texture;
    sf::Vector2u size;
    std::vector<CollectionTile> tiles{};
};

// The tile objects of one object group: those below the players, those
// above them, each still or animated.
struct BuiltObjects
{
    BuiltLayer below;
    BuiltLayer above;
    // Text objects, which are not drawn.
    std::size_t textObjects = 0;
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

    // The tile objects of the group (of the map's drawingOrder entry
    // `drawnIndex`), placed, scaled, turned and flipped as the editor shows
    // them. An object lies above the players when its own "layer" property,
    // else its group's, says "Foreground", or when neither has one and the
    // group is named "Foreground"; otherwise below. Players' objects are
    // drawn by the players themselves.
    static BuiltObjects buildObjects(const TmxMap& map, std::size_t drawnIndex, int backgroundLayerCount,
                                     const std::vector<TilesetImage>& tilesetImages);

    // The draw order of a picture of the map's drawingOrder entry
    // `drawnIndex` that is not a tile layer: between the layers the editor
    // draws before and after it, and below or above the players.
    static int drawOrderBetweenLayers(const TmxMap& map, std::size_t drawnIndex, bool abovePlayers,
                                      int backgroundLayerCount);
    // Whether a picture with these properties, in a layer of this name, lies above the players.
    static bool liesAbovePlayers(const std::vector<TmxProperty>& own, const std::vector<TmxProperty>& layer,
                                 const std::string& layerName);

    // What a picture's pixels are multiplied by for its tint and opacity.
    static sf::Color colorOf(const TmxColor& tint, float opacity);

    // Where the tile object stands in the world, unturned: its picture's
    // rectangle as the editor shows it (the tile's size when the object
    // gives none). Empty when its id matches no tileset.
    static sf::FloatRect tileObjectBounds(const TmxMap& map, const TmxObject& object, const TmxObjectGroup& group);
};
