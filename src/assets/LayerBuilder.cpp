#include "assets/LayerBuilder.hpp"

#include "assets/TmxMap.hpp"
#include "objects/ObjectType.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>

namespace
{

const TmxTileset* findTileset(const TmxMap& map, long long id)
{
    // Tilesets come in ascending firstgid order: the last one that starts at
    // or below the id owns it.
    const TmxTileset* chosen = nullptr;
    for (const auto& tileset : map.tilesets)
    {
        if (tileset.firstGid > id)
            break;
        chosen = &tileset;
    }
    return chosen;
}

// Flips the tile as Tiled draws it: swap the axes for a diagonal flip, then
// mirror horizontally, then vertically. The sprite turns about its centre,
// which stays at the centre of the footprint the flipped tile covers.
void applyFlips(sf::Sprite& sprite, std::uint32_t flags, const sf::Vector2f& cellPosition, float width, float height)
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
    sprite.setPosition(cellPosition + footprint * 0.5f);
}

} // namespace

BuiltLayer LayerBuilder::build(const TmxMap& map, std::size_t layerIndex, int backgroundLayerCount,
                               const std::unordered_map<std::string, std::shared_ptr<sf::Texture>>& tilesetTextures)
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

    // Every tileset is cut with the map's tile size.
    int tileWidth = map.tileWidth;
    int tileHeight = map.tileHeight;
    if (tileWidth <= 0 || tileHeight <= 0 || layer.width <= 0)
        return built;

    std::size_t cellCount = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
    for (std::size_t cell = 0; cell < cellCount && cell < layer.data.size(); ++cell)
    {
        std::uint32_t flags = layer.data[cell] & TileFlag::All;
        long long id = layer.data[cell] & ~TileFlag::All;
        if (id == 0)
            continue;

        const TmxTileset* tileset = findTileset(map, id);
        if (!tileset)
        {
            ++built.unmatchedCells;
            continue;
        }
        auto found = tilesetTextures.find(tileset->name);
        if (found == tilesetTextures.end() || !found->second)
            continue;
        const sf::Texture& texture = *found->second;

        long long columns = texture.getSize().x / static_cast<unsigned>(tileWidth);
        long long local = id - tileset->firstGid;
        if (columns == 0 || (local / columns) * tileHeight >= static_cast<long long>(texture.getSize().y))
        {
            ++built.unmatchedCells;
            continue;
        }
        long long left = (local % columns) * tileWidth;
        long long top = (local / columns) * tileHeight;

        sf::Vector2f position(static_cast<float>((cell % static_cast<std::size_t>(layer.width)) * tileWidth),
                              static_cast<float>((cell / static_cast<std::size_t>(layer.width)) * tileHeight));

        auto sprite = std::make_shared<sf::Sprite>();
        sprite->setTexture(texture, false);
        sprite->setTextureRect(sf::IntRect(static_cast<int>(left), static_cast<int>(top), tileWidth, tileHeight));
        if (flags & (TileFlag::FlippedHorizontally | TileFlag::FlippedVertically | TileFlag::FlippedDiagonally))
            applyFlips(*sprite, flags, position, static_cast<float>(tileWidth), static_cast<float>(tileHeight));
        else
            sprite->setPosition(position);
        built.tiles.push_back(sprite);
    }
    return built;
}
