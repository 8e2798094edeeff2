// Feeds arbitrary bytes to the map reader the way map loading does, then runs
// the tile layer builder over whatever it accepts, with a picture of some
// size for every tileset.
#include "FuzzCheck.hpp"

#include "assets/LayerBuilder.hpp"
#include "assets/TmxMap.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

const char byteOrderMark[] = "\xEF\xBB\xBF";

// Map loading's own steps before any image is loaded: the file's bytes, a
// terminating zero, then the reader with its checks.
std::unique_ptr<TmxMap> parseBytes(const char* prefix, const std::uint8_t* data, std::size_t size, std::string& error)
{
    std::vector<char> text(prefix, prefix + std::strlen(prefix));
    text.insert(text.end(), data, data + size);
    text.push_back('\0');
    return parseTmx(text.data(), error);
}

bool sameObject(const TmxObject& a, const TmxObject& b)
{
    if (a.name != b.name || a.type != b.type || a.gid != b.gid || a.x != b.x || a.y != b.y || a.width != b.width ||
        a.height != b.height || a.properties.size() != b.properties.size())
        return false;
    for (std::size_t i = 0; i < a.properties.size(); ++i)
    {
        if (a.properties[i].name != b.properties[i].name || a.properties[i].value != b.properties[i].value)
            return false;
    }
    return true;
}

bool sameMap(const TmxMap& a, const TmxMap& b)
{
    if (a.width != b.width || a.height != b.height || a.tileWidth != b.tileWidth || a.tileHeight != b.tileHeight ||
        a.tilesets.size() != b.tilesets.size() || a.layers.size() != b.layers.size() ||
        a.objectGroups.size() != b.objectGroups.size())
        return false;
    for (std::size_t i = 0; i < a.tilesets.size(); ++i)
    {
        const TmxTileset& x = a.tilesets[i];
        const TmxTileset& y = b.tilesets[i];
        if (x.firstGid != y.firstGid || x.name != y.name || x.tileWidth != y.tileWidth ||
            x.tileHeight != y.tileHeight || x.imageSource != y.imageSource)
            return false;
    }
    for (std::size_t i = 0; i < a.layers.size(); ++i)
    {
        const TmxLayer& x = a.layers[i];
        const TmxLayer& y = b.layers[i];
        if (x.name != y.name || x.width != y.width || x.height != y.height || x.data != y.data)
            return false;
    }
    for (std::size_t i = 0; i < a.objectGroups.size(); ++i)
    {
        const TmxObjectGroup& x = a.objectGroups[i];
        const TmxObjectGroup& y = b.objectGroups[i];
        if (x.name != y.name || x.visible != y.visible || x.objects.size() != y.objects.size())
            return false;
        for (std::size_t j = 0; j < x.objects.size(); ++j)
        {
            if (!sameObject(x.objects[j], y.objects[j]))
                return false;
        }
    }
    return true;
}

// The size of the picture a tileset names, read from its name when that
// starts with one ("64x32.png"), so that the fuzzer can steer it to any
// 32-bit size; otherwise the shipped tile picture's 256 x 256.
sf::Vector2u pictureSizeOf(const TmxTileset& tileset)
{
    const char* name = tileset.imageSource.c_str();
    char* end = nullptr;
    unsigned long long width = std::strtoull(name, &end, 10);
    if (end == name || *end != 'x')
        return sf::Vector2u(256, 256);
    const char* heightText = end + 1;
    unsigned long long height = std::strtoull(heightText, &end, 10);
    if (end == heightText || width > UINT32_MAX || height > UINT32_MAX)
        return sf::Vector2u(256, 256);
    return sf::Vector2u(static_cast<unsigned>(width), static_cast<unsigned>(height));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    std::unique_ptr<TmxMap> map = parseBytes("", data, size, error);
    fuzzCheck(map ? error.empty() : !error.empty(), "a map comes back exactly when no problem is reported");

    // A byte order mark in front changes nothing but the error offsets.
    bool startsWithMark = size >= 3 && std::memcmp(data, byteOrderMark, 3) == 0;
    if (!startsWithMark)
    {
        std::string markedError;
        std::unique_ptr<TmxMap> marked = parseBytes(byteOrderMark, data, size, markedError);
        fuzzCheck(!map == !marked, "a byte order mark does not change whether the map is accepted");
        if (map && marked)
            fuzzCheck(sameMap(*map, *marked), "a byte order mark does not change the map");
    }

    if (!map)
        return 0;

    int backgroundLayerCount = 0;
    for (const TmxLayer& layer : map->layers)
    {
        fuzzCheck(layer.width >= 0 && layer.height >= 0, "an accepted layer has no negative size");
        fuzzCheck(static_cast<long long>(layer.data.size()) == static_cast<long long>(layer.width) * layer.height,
                  "an accepted layer holds exactly width x height ids");
        if (layer.name == "Background")
            ++backgroundLayerCount;
    }

    // Even an empty texture needs a graphics context, which a fuzzer does not
    // have: the tiles are cut from each picture's size alone.
    std::vector<TilesetImage> tilesetImages;
    for (const TmxTileset& tileset : map->tilesets)
        tilesetImages.push_back({nullptr, pictureSizeOf(tileset)});
    for (std::size_t i = 0; i < map->layers.size(); ++i)
    {
        BuiltLayer built = LayerBuilder::build(*map, i, backgroundLayerCount, tilesetImages);
        const TmxLayer& layer = map->layers[i];
        fuzzCheck(built.tiles.size() + built.unmatchedCells <= layer.data.size(), "at most one tile per cell");
        for (const auto& tile : built.tiles)
        {
            const sf::IntRect rect = tile->getTextureRect();
            bool inside = false;
            for (const TilesetImage& image : tilesetImages)
            {
                inside = inside || (rect.left >= 0 && rect.top >= 0 && rect.width > 0 && rect.height > 0 &&
                                    static_cast<long long>(rect.left) + rect.width <= image.size.x &&
                                    static_cast<long long>(rect.top) + rect.height <= image.size.y);
            }
            fuzzCheck(inside, "every tile is cut from inside a tileset's picture");
        }
    }
    return 0;
}
