#include "assets/LayerBuilder.hpp"

#include "assets/TmxMap.hpp"
#include "objects/ObjectType.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <climits>
#include <cstdint>

namespace
{

// The index of the tileset that owns the id, or -1.
int findTileset(const TmxMap& map, long long id)
{
    // Tilesets come in ascending firstgid order: the last one that starts at
    // or below the id owns it.
    int chosen = -1;
    for (std::size_t i = 0; i < map.tilesets.size(); ++i)
    {
        if (map.tilesets[i].firstGid > id)
            break;
        chosen = static_cast<int>(i);
    }
    return chosen;
}

// How many tiles fit along one side of the image, cut as the editor cuts it:
// the first after the margin, then one every tile size plus spacing. In 64
// bits, since the file may give any int; a negative margin or spacing cuts
// nothing, so every tile lies inside the image.
long long tilesAlong(unsigned imageSize, int margin, int tileSize, int spacing)
{
    if (tileSize <= 0 || margin < 0 || spacing < 0 || imageSize > static_cast<unsigned>(INT_MAX))
        return 0;
    long long room = static_cast<long long>(imageSize) - margin - tileSize;
    if (room < 0)
        return 0;
    return room / (static_cast<long long>(tileSize) + spacing) + 1;
}

// Where the tile of the local id lies in the image; false when the image
// holds no such tile.
bool cutTile(const TmxTileset& tileset, sf::Vector2u imageSize, long long local, sf::IntRect& rect)
{
    long long columns = tilesAlong(imageSize.x, tileset.margin, tileset.tileWidth, tileset.spacing);
    long long rows = tilesAlong(imageSize.y, tileset.margin, tileset.tileHeight, tileset.spacing);
    if (columns == 0 || local < 0 || local / columns >= rows)
        return false;
    long long left = tileset.margin + (local % columns) * (static_cast<long long>(tileset.tileWidth) + tileset.spacing);
    long long top = tileset.margin + (local / columns) * (static_cast<long long>(tileset.tileHeight) + tileset.spacing);
    // Inside an image of at most INT_MAX pixels, so every number fits an int.
    rect = sf::IntRect(static_cast<int>(left), static_cast<int>(top), tileset.tileWidth, tileset.tileHeight);
    return true;
}

// Flips the tile as Tiled draws it: swap the axes for a diagonal flip, then
// mirror horizontally, then vertically. The sprite turns about its centre,
// which stays at the centre of the footprint the flipped tile covers.
void applyFlips(sf::Sprite& sprite, std::uint32_t flags, const sf::Vector2f& bottomLeft, float width, float height)
{
    float horizontal = (flags & TileFlag::FlippedHorizontally) ? -1.f : 1.f;
    float vertical = (flags & TileFlag::FlippedVertically) ? -1.f : 1.f;
    sf::Vector2f footprint(width, height);

    sprite.setOrigin(width * 0.5f, height * 0.5f);
    if (flags & TileFlag::FlippedDiagonally)
    {
        // Rotating a quarter turn after mirroring y swaps the axes.
        sprite.setRotation(90.f);
        sprite.setScale(vertical, -horizontal);
        footprint = sf::Vector2f(height, width);
    }
    else
    {
        sprite.setScale(horizontal, vertical);
    }
    // The footprint stands on the cell's bottom-left corner.
    sf::Vector2f topLeft(bottomLeft.x, bottomLeft.y - footprint.y);
    sprite.setPosition(topLeft + footprint * 0.5f);
}

// The cells of a layer in the order the editor draws them.
std::vector<std::size_t> cellOrder(TmxRenderOrder order, int width, int height)
{
    bool leftward = order == TmxRenderOrder::LeftDown || order == TmxRenderOrder::LeftUp;
    bool upward = order == TmxRenderOrder::RightUp || order == TmxRenderOrder::LeftUp;
    std::vector<std::size_t> cells;
    cells.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
    {
        int y = upward ? height - 1 - row : row;
        for (int column = 0; column < width; ++column)
        {
            int x = leftward ? width - 1 - column : column;
            cells.push_back(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
        }
    }
    return cells;
}

} // namespace

BuiltLayer LayerBuilder::build(const TmxMap& map, std::size_t layerIndex, int backgroundLayerCount,
                               const std::vector<std::shared_ptr<sf::Texture>>& tilesetTextures)
{
    std::vector<TilesetImage> images;
    for (const auto& texture : tilesetTextures)
        images.push_back({texture, texture ? texture->getSize() : sf::Vector2u()});
    return build(map, layerIndex, backgroundLayerCount, images);
}

BuiltLayer LayerBuilder::build(const TmxMap& map, std::size_t layerIndex, int backgroundLayerCount,
                               const std::vector<TilesetImage>& tilesetImages)
{
    const TmxLayer& layer = map.layers[layerIndex];
    int index = static_cast<int>(layerIndex);
    BuiltLayer built;

    if (layer.name == "Foreground")
    {
        built.type = ObjectType::Play | ObjectType::Foreground;
        built.drawOrder = static_cast<int>(map.objectGroups.size()) + index + backgroundLayerCount;
    }
    else if (layer.name == "Background")
    {
        built.type = ObjectType::Play | ObjectType::Background;
        built.drawOrder = index;
    }
    else
    {
        built.type = ObjectType::Play;
        built.drawOrder = 0;
    }

    // The map's grid places the cells; each tileset cuts its own tiles.
    int cellWidth = map.tileWidth;
    int cellHeight = map.tileHeight;
    if (!layer.visible || cellWidth <= 0 || cellHeight <= 0 || layer.width <= 0 || layer.height <= 0 ||
        layer.data.size() < static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height))
        return built;

    float opacity = layer.opacity < 0 ? 0.f : (layer.opacity > 1 ? 1.f : layer.opacity);
    sf::Color tint(255, 255, 255, static_cast<sf::Uint8>(opacity * 255.f + 0.5f));

    for (std::size_t cell : cellOrder(map.renderOrder, layer.width, layer.height))
    {
        std::uint32_t flags = layer.data[cell] & TileFlag::All;
        long long id = layer.data[cell] & ~TileFlag::All;
        if (id == 0)
            continue;

        int tilesetIndex = findTileset(map, id);
        if (tilesetIndex < 0)
        {
            ++built.unmatchedCells;
            continue;
        }
        if (static_cast<std::size_t>(tilesetIndex) >= tilesetImages.size())
            continue;
        const TilesetImage& image = tilesetImages[static_cast<std::size_t>(tilesetIndex)];
        if (image.size.x == 0 || image.size.y == 0)
            continue;
        const TmxTileset& tileset = map.tilesets[static_cast<std::size_t>(tilesetIndex)];
        sf::IntRect rect;
        if (!cutTile(tileset, image.size, id - tileset.firstGid, rect))
        {
            ++built.unmatchedCells;
            continue;
        }
        int tileWidth = tileset.tileWidth;
        int tileHeight = tileset.tileHeight;

        // A tile stands on its cell's bottom-left corner, so one taller than
        // the grid reaches up into the cells above.
        std::size_t column = cell % static_cast<std::size_t>(layer.width);
        std::size_t row = cell / static_cast<std::size_t>(layer.width);
        sf::Vector2f bottomLeft(static_cast<float>(column * static_cast<std::size_t>(cellWidth)),
                                static_cast<float>((row + 1) * static_cast<std::size_t>(cellHeight)));
        bottomLeft += sf::Vector2f(layer.offsetX + static_cast<float>(tileset.tileOffsetX),
                                   layer.offsetY + static_cast<float>(tileset.tileOffsetY));

        auto sprite = std::make_shared<sf::Sprite>();
        if (image.texture)
            sprite->setTexture(*image.texture, false);
        sprite->setTextureRect(rect);
        if (flags & (TileFlag::FlippedHorizontally | TileFlag::FlippedVertically | TileFlag::FlippedDiagonally))
            applyFlips(*sprite, flags, bottomLeft, static_cast<float>(tileWidth), static_cast<float>(tileHeight));
        else
            sprite->setPosition(bottomLeft.x, bottomLeft.y - static_cast<float>(tileHeight));
        if (tint.a != 255)
            sprite->setColor(tint);
        built.tiles.push_back(sprite);
    }
    return built;
}
