#pragma once

#include <cstddef>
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

// A colour of the map file, "#rrggbb" or "#aarrggbb" (the "#" may be left out).
struct TmxColor
{
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    bool operator==(const TmxColor& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
};

struct TmxProperty
{
    std::string name;
    std::string value;
};

struct TmxObject
{
    std::string name;
    std::string type;
    // With its flip flags, like a cell's id.
    std::uint32_t gid = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<TmxProperty> properties{};
    // Clockwise, in degrees, about (x, y).
    float rotation = 0;
    bool visible = true;
    // A text object, which the game does not draw.
    bool isText = false;
};

// The value of the named property, or null.
const std::string* findProperty(const std::vector<TmxProperty>& properties, const std::string& name);

struct TmxObjectGroup
{
    std::string name;
    bool visible = true;
    // Including the offsets of the groups it sits in: the editor shows its
    // objects moved by it.
    float offsetX = 0;
    float offsetY = 0;
    std::vector<TmxObject> objects{};
    // Combined with those of its groups, like a tile layer's.
    float opacity = 1;
    TmxColor tint{};
    std::vector<TmxProperty> properties{};
    // The editor draws a group's objects from the top down (by y), or in
    // the order of the file when the group says "index".
    bool drawnInFileOrder = false;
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
    // Multiplies every pixel; its alpha fades the layer like its opacity.
    TmxColor tint{};
};

// One picture drawn once at the layer's offset.
struct TmxImageLayer
{
    std::string name;
    // Relative to the map's folder; empty for a layer without a picture.
    std::string imageSource;
    bool hasTransparentColor = false;
    TmxColor transparentColor{};
    bool visible = true;
    float opacity = 1;
    float offsetX = 0;
    float offsetY = 0;
    TmxColor tint{};
    bool repeatX = false;
    bool repeatY = false;
    std::vector<TmxProperty> properties{};
};

// One picture of an image-collection tileset: the whole picture is the tile.
struct TmxTileImage
{
    int id = 0;
    // Relative to the map's folder.
    std::string source;
    bool hasTransparentColor = false;
    TmxColor transparentColor{};
    // As the file gives them (0 when it does not); the picture's own size wins.
    int width = 0;
    int height = 0;
};

struct TmxFrame
{
    int tileId = 0;
    // Milliseconds.
    int duration = 0;
};

// The frames a tile of the tileset shows in turn, looping.
struct TmxAnimation
{
    int tileId = 0;
    std::vector<TmxFrame> frames{};
};

// Where a tile object's (x, y) lies on its picture.
enum class TmxAlignment
{
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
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
    // Pixels of exactly this colour in the image are see-through.
    bool hasTransparentColor = false;
    TmxColor transparentColor{};
    // An image collection has no imageSource but a picture per tile.
    std::vector<TmxTileImage> tileImages{};
    std::vector<TmxAnimation> animations{};
    // Orthogonal maps place tile objects by their bottom-left corner.
    TmxAlignment objectAlignment = TmxAlignment::BottomLeft;

    // The picture of a tile of an image collection, or null.
    const TmxTileImage* findTileImage(int id) const;
    const TmxAnimation* findAnimation(int id) const;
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

// A tile layer, object group or image layer, in the order the editor draws them.
struct TmxDrawnLayer
{
    enum class Kind
    {
        Tiles,
        Objects,
        Image,
    };
    Kind kind = Kind::Tiles;
    // Into the map's list of its kind.
    std::size_t index = 0;
};

struct TmxMap
{
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    TmxRenderOrder renderOrder = TmxRenderOrder::RightDown;
    std::vector<TmxTileset> tilesets{};
    std::vector<TmxLayer> layers{};
    std::vector<TmxObjectGroup> objectGroups{};
    std::vector<TmxImageLayer> imageLayers{};
    std::vector<TmxDrawnLayer> drawingOrder{};
    bool hasBackgroundColor = false;
    TmxColor backgroundColor{};
    // The map's own custom properties, such as its "name".
    std::vector<TmxProperty> properties{};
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

// False, leaving `color` alone, for text that is no colour.
bool parseTmxColor(const char* text, TmxColor& color);

// A tile id as an unsigned 32-bit number, so ids carrying flip flags survive.
// Ordinary ids read as atoi reads them; a negative id or one beyond 32 bits
// finds no tile and reads as 0, an empty cell.
std::uint32_t parseTmxTileId(const char* text);
