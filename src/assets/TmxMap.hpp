#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The parsed Tiled map: plain data, used only while the map loads.

// Tiled keeps a tile's flips in the top bits of its global id.
namespace TileFlag
{
constexpr std::uint32_t FlippedHorizontally = 0x80000000u;
constexpr std::uint32_t FlippedVertically = 0x40000000u;
constexpr std::uint32_t FlippedDiagonally = 0x20000000u;
// Only meaningful on hexagonal maps; taken off and otherwise ignored.
constexpr std::uint32_t RotatedHexagonal120 = 0x10000000u;
constexpr std::uint32_t All = FlippedHorizontally | FlippedVertically | FlippedDiagonally | RotatedHexagonal120;
} // namespace TileFlag

struct TmxProperty
{
    std::string name;
    std::string value;
};

struct TmxObject
{
    std::string name;
    std::string type;
    int gid = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<TmxProperty> properties;
};

struct TmxObjectGroup
{
    std::string name;
    bool visible = true;
    // Including the offsets of the groups it sits in: the editor shows its
    // objects moved by it.
    float offsetX = 0;
    float offsetY = 0;
    std::vector<TmxObject> objects;
};

struct TmxLayer
{
    std::string name;
    int width = 0;
    int height = 0;
    // width x height global tile ids, row by row from the top left; 0 is an
    // empty cell. Unsigned 32-bit because the flip flags live in the top bits.
    std::vector<std::uint32_t> data;
    // Combined with those of the groups the layer sits in: hidden when any is
    // hidden, opacities multiplied, offsets added.
    bool visible = true;
    float opacity = 1;
    float offsetX = 0;
    float offsetY = 0;
};

struct TmxTileset
{
    int firstGid = 0;
    std::string name;
    int tileWidth = 0;
    int tileHeight = 0;
    // Relative to the map's folder, also for a tileset of its own file.
    std::string imageSource;
    // Pixels around the tiles of the image, and between two of them.
    int margin = 0;
    int spacing = 0;
    // Where the editor draws the tiles relative to their cell's bottom-left corner.
    int tileOffsetX = 0;
    int tileOffsetY = 0;
};

// The order in which the editor draws the cells of a tile layer, which shows
// only where tiles overlap.
enum class TmxRenderOrder
{
    RightDown,
    RightUp,
    LeftDown,
    LeftUp,
};

struct TmxMap
{
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    TmxRenderOrder renderOrder = TmxRenderOrder::RightDown;
    std::vector<TmxTileset> tilesets;
    std::vector<TmxLayer> layers;
    std::vector<TmxObjectGroup> objectGroups;
    // The map's own custom properties, such as its "name".
    std::vector<TmxProperty> properties;
};

// Parses the zero-terminated map text in place (the text is modified). On a
// malformed map returns nothing and puts a description of the problem in
// `error`; the text is never read past its terminating zero. Tilesets and
// object templates kept in files of their own are read from `directory`
// (empty or ending in "/"), the map file's folder.
std::unique_ptr<TmxMap> parseTmx(char* text, const std::string& directory, std::string& error);
std::unique_ptr<TmxMap> parseTmx(char* text, std::string& error);

// The readers of a tileset file (.tsx) and of an object template file (.tx),
// which parseTmx uses for the files a map names; in place, like parseTmx.
// `tileset` keeps its firstGid, which only the map gives; its image comes
// relative to the tileset file. `object` receives what the template sets.
bool parseTsx(char* text, TmxTileset& tileset, std::string& error);
bool parseTx(char* text, TmxObject& object, std::string& error);

// atoi's reading (leading white space, sign, digits up to the first other
// character, 0 without digits), saturated to the int range instead of
// overflowing: "12.75" is 12.
int parseTmxInt(const char* text);

// A tile id as an unsigned 32-bit number, so ids carrying flip flags survive.
// Ordinary ids read as atoi reads them; a negative id or one beyond 32 bits
// finds no tile and reads as 0, an empty cell.
std::uint32_t parseTmxTileId(const char* text);
