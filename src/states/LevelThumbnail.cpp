/*
 * Paints a small picture of a map file straight from its data. draw reads and parses the map, asks
 * AssetManager where it lies on the design area, builds the tile layers and paints them in two
 * passes with the characters in between. The view spans the whole design, which scales everything
 * down to the requested size. A map that cannot be read or parsed gives a plain dark picture; a
 * render target that cannot be created gives an empty image, which the caller has to handle.
 */
#include "states/LevelThumbnail.hpp"

#include "assets/AssetManager.hpp"
#include "assets/LayerBuilder.hpp"
#include "assets/TmxMap.hpp"
#include "core/DesignSize.hpp"
#include "core/RegularFile.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>

#include <map>
#include <memory>
#include <vector>

namespace
{

constexpr std::size_t mapSizeLimit = 16 * 1024 * 1024;
const sf::Color emptyArena(14, 18, 30);

// Keeps the slash, so a file name can be appended directly: "maps/a.tmx" gives "maps/", and
// "a.tmx" gives an empty string.
std::string folderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Each picture once, however many tilesets or characters name it.
class PictureCache
{
public:
    // A picture that fails to load is remembered as null, so it is tried once per cache and
    // callers must check the result.
    std::shared_ptr<sf::Texture> get(const std::string& path)
    {
        auto known = textures.find(path);
        if (known != textures.end())
            return known->second;
        auto texture = std::make_shared<sf::Texture>();
        if (!texture->loadFromFile(path))
            texture = nullptr;
        else
            texture->setSmooth(true);
        textures[path] = texture;
        return texture;
    }

private:
    std::map<std::string, std::shared_ptr<sf::Texture>> textures;
};

} // namespace

sf::Image LevelThumbnail::draw(const std::string& mapPath, const std::string& assetPath, sf::Vector2u size)
{
    sf::RenderTexture target;
    if (!target.create(size.x, size.y))
        return sf::Image();
    target.setSmooth(true);
    target.clear(emptyArena);
    // The whole design, as the window shows it.
    target.setView(sf::View(sf::FloatRect(0, 0, designWidth, designHeight)));

    std::string text;
    std::string problem;
    std::unique_ptr<TmxMap> map;
    if (RegularFile::read(mapPath, mapSizeLimit, text, problem))
        map = parseTmx(text.data(), folderOf(mapPath), problem);
    if (!map)
    {
        target.display();
        return target.getTexture().copyToImage();
    }

    const AssetManager::MapPlacement placement = AssetManager::placeMap(
        sf::Vector2f(static_cast<float>(map->width * map->tileWidth), static_cast<float>(map->height * map->tileHeight)),
        sf::Vector2f(static_cast<float>(map->tileWidth), static_cast<float>(map->tileHeight)));
    sf::Transform place;
    // The scale acts on a point first and the offset after it: with scale 2 and offset (10, 20),
    // the point (5, 5) lands on (20, 30).
    place.translate(placement.offset).scale(placement.scale, placement.scale);

    PictureCache pictures;
    std::vector<std::shared_ptr<sf::Texture>> tilesets;
    for (const TmxTileset& tileset : map->tilesets)
    {
        const bool absolute = !tileset.imageSource.empty() && tileset.imageSource[0] == '/';
        // A null texture is added as well, so that the positions here keep matching those in
        // map->tilesets.
        tilesets.push_back(pictures.get(absolute ? tileset.imageSource : folderOf(mapPath) + tileset.imageSource));
    }

    int backgroundLayers = 0;
    for (const TmxLayer& layer : map->layers)
        backgroundLayers += layer.name == "Background" ? 1 : 0;
    std::vector<BuiltLayer> layers;
    for (std::size_t i = 0; i < map->layers.size(); ++i)
        layers.push_back(LayerBuilder::build(*map, i, backgroundLayers, tilesets));
    const auto drawLayers = [&](bool below) {
        for (const BuiltLayer& layer : layers)
        {
            // The number of background layers is the dividing line: with two of them, draw orders
            // 0 and 1 are painted before the characters, and 2 and up after them.
            if ((layer.drawOrder < backgroundLayers) != below)
                continue;
            for (const auto& tile : layer.tiles)
            {
                if (tile->getTexture())
                    target.draw(*tile, place);
            }
        }
    };

    drawLayers(true);
    for (const TmxObjectGroup& group : map->objectGroups)
    {
        for (const TmxObject& object : group.objects)
        {
            if (object.type != "Player")
                continue;
            for (const TmxProperty& property : object.properties)
            {
                if (property.name != "Texture")
                    continue;
                // A character whose picture cannot be loaded is left out and the rest is still
                // drawn.
                if (auto texture = pictures.get(assetPath + property.value))
                {
                    sf::Sprite character(*texture);
                    // Positions are in map pixels, with the group's offset added; place then takes
                    // them to the design area just like the tiles.
                    character.setPosition(static_cast<float>(object.x) + group.offsetX,
                                          static_cast<float>(object.y) + group.offsetY);
                    target.draw(character, place);
                }
            }
        }
    }
    drawLayers(false);
    // The target's texture holds the finished drawing only after display, so this must come before
    // the copy.
    target.display();
    return target.getTexture().copyToImage();
}
