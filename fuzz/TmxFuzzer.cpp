// Feeds arbitrary bytes to the map reader the way map loading does, then runs
// the tile layer builder over whatever it accepts.
#include "FuzzCheck.hpp"

#include "assets/LayerBuilder.hpp"
#include "assets/TmxMap.hpp"

#include <cstddef>
#include <cstdint>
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
    // have: every tileset stands for an image that failed to load, so every
    // cell must be skipped.
    std::vector<std::shared_ptr<sf::Texture>> tilesetTextures(map->tilesets.size());
    for (std::size_t i = 0; i < map->layers.size(); ++i)
    {
        BuiltLayer built = LayerBuilder::build(*map, i, backgroundLayerCount, tilesetTextures);
        fuzzCheck(built.tiles.empty(), "no tile is cut without its tileset's image");
    }
    return 0;
}
