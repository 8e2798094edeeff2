#include "assets/LayerBuilder.hpp"

#include "assets/TmxMap.hpp"
#include "objects/ObjectType.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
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

// A tile's picture: the texture and where in it the tile lies.
struct TilePicture
{
    std::shared_ptr<sf::Texture> texture;
    sf::IntRect rect;
};

enum class Lookup
{
    Found,
    // The id names no tile of its tileset: counted for the warning.
    NoTile,
    // The tileset's picture is missing: nothing to draw, already reported.
    NoPicture,
};

Lookup pictureOf(const TmxTileset& tileset, const TilesetImage& image, long long local, TilePicture& picture)
{
    if (tileset.imageSource.empty())
    {
        // An image collection: the tile's own picture, whole.
        for (const CollectionTile& tile : image.tiles)
        {
            if (tile.id != local)
                continue;
            if (tile.size.x == 0 || tile.size.y == 0)
                return Lookup::NoPicture;
            picture.texture = tile.texture;
            picture.rect = sf::IntRect(0, 0, static_cast<int>(tile.size.x), static_cast<int>(tile.size.y));
            return Lookup::Found;
        }
        return Lookup::NoTile;
    }
    if (image.size.x == 0 || image.size.y == 0)
        return Lookup::NoPicture;
    picture.texture = image.texture;
    return cutTile(tileset, image.size, local, picture.rect) ? Lookup::Found : Lookup::NoTile;
}

// The tileset of a global id (flags taken off) and its picture of it.
Lookup findPicture(const TmxMap& map, const std::vector<TilesetImage>& images, long long id, int& tilesetIndex,
                   TilePicture& picture)
{
    tilesetIndex = findTileset(map, id);
    if (tilesetIndex < 0)
        return Lookup::NoTile;
    if (static_cast<std::size_t>(tilesetIndex) >= images.size())
        return Lookup::NoPicture;
    const TmxTileset& tileset = map.tilesets[static_cast<std::size_t>(tilesetIndex)];
    return pictureOf(tileset, images[static_cast<std::size_t>(tilesetIndex)], id - tileset.firstGid, picture);
}

// The pictures of the frames of the tile's animation; none when it has no
// animation or a frame names no tile.
std::vector<TilePicture> framePictures(const TmxTileset& tileset, const TilesetImage& image, long long local,
                                       std::vector<int>& durations)
{
    std::vector<TilePicture> pictures;
    const TmxAnimation* animation = local >= 0 && local <= INT_MAX ? tileset.findAnimation(static_cast<int>(local))
                                                                   : nullptr;
    if (!animation)
        return pictures;
    for (const TmxFrame& frame : animation->frames)
    {
        TilePicture picture;
        if (pictureOf(tileset, image, frame.tileId, picture) != Lookup::Found)
            return {};
        pictures.push_back(picture);
        durations.push_back(frame.duration);
    }
    return pictures;
}

// A tile of a layer's cell, standing on the cell's bottom-left corner.
sf::Sprite cellSprite(const TilePicture& picture, std::uint32_t flags, const sf::Vector2f& bottomLeft, sf::Color color)
{
    sf::Sprite sprite;
    if (picture.texture)
        sprite.setTexture(*picture.texture, false);
    sprite.setTextureRect(picture.rect);
    const float width = static_cast<float>(picture.rect.width);
    const float height = static_cast<float>(picture.rect.height);
    if (flags & (TileFlag::FlippedHorizontally | TileFlag::FlippedVertically | TileFlag::FlippedDiagonally))
        applyFlips(sprite, flags, bottomLeft, width, height);
    else
        sprite.setPosition(bottomLeft.x, bottomLeft.y - height);
    if (color != sf::Color::White)
        sprite.setColor(color);
    return sprite;
}

// Where on its picture a tile object's (x, y) lies, as fractions of its size.
sf::Vector2f alignmentPoint(TmxAlignment alignment)
{
    switch (alignment)
    {
    case TmxAlignment::TopLeft:
        return {0.f, 0.f};
    case TmxAlignment::Top:
        return {0.5f, 0.f};
    case TmxAlignment::TopRight:
        return {1.f, 0.f};
    case TmxAlignment::Left:
        return {0.f, 0.5f};
    case TmxAlignment::Center:
        return {0.5f, 0.5f};
    case TmxAlignment::Right:
        return {1.f, 0.5f};
    case TmxAlignment::BottomLeft:
        return {0.f, 1.f};
    case TmxAlignment::Bottom:
        return {0.5f, 1.f};
    case TmxAlignment::BottomRight:
        return {1.f, 1.f};
    }
    return {0.f, 1.f};
}

// A tile object: the picture stretched to the object's size, its alignment
// point on the object's position, turned about it and mirrored in place.
sf::Sprite objectSprite(const TilePicture& picture, std::uint32_t flags, const TmxObject& object,
                        const TmxObjectGroup& group, const TmxTileset& tileset)
{
    sf::Sprite sprite;
    if (picture.texture)
        sprite.setTexture(*picture.texture, false);
    sprite.setTextureRect(picture.rect);
    const float width = static_cast<float>(picture.rect.width);
    const float height = static_cast<float>(picture.rect.height);
    const float objectWidth = object.width > 0 ? static_cast<float>(object.width) : width;
    const float objectHeight = object.height > 0 ? static_cast<float>(object.height) : height;
    const sf::Vector2f point = alignmentPoint(tileset.objectAlignment);
    sf::Vector2f origin(point.x * width - static_cast<float>(tileset.tileOffsetX),
                        point.y * height - static_cast<float>(tileset.tileOffsetY));
    sf::Vector2f scale(objectWidth / width, objectHeight / height);
    if (flags & TileFlag::FlippedHorizontally)
    {
        scale.x = -scale.x;
        origin.x = width - origin.x;
    }
    if (flags & TileFlag::FlippedVertically)
    {
        scale.y = -scale.y;
        origin.y = height - origin.y;
    }
    sprite.setOrigin(origin);
    sprite.setScale(scale);
    sprite.setRotation(object.rotation);
    sprite.setPosition(static_cast<float>(object.x) + group.offsetX, static_cast<float>(object.y) + group.offsetY);
    const sf::Color color = LayerBuilder::colorOf(group.tint, group.opacity);
    if (color != sf::Color::White)
        sprite.setColor(color);
    return sprite;
}

// Adds the tile of `id` (flags taken off) to `built`: still, or with its
// animation's frames, each made by `make` from a picture.
template <class Make>
void addTile(const TmxMap& map, const std::vector<TilesetImage>& images, long long id, BuiltLayer& built, Make make)
{
    int tilesetIndex = -1;
    TilePicture picture;
    const Lookup found = findPicture(map, images, id, tilesetIndex, picture);
    if (found == Lookup::NoTile)
        ++built.unmatchedCells;
    if (found != Lookup::Found)
        return;
    const TmxTileset& tileset = map.tilesets[static_cast<std::size_t>(tilesetIndex)];
    AnimatedTile animated;
    const std::vector<TilePicture> frames = framePictures(tileset, images[static_cast<std::size_t>(tilesetIndex)],
                                                          id - tileset.firstGid, animated.durations);
    if (frames.empty())
    {
        built.tiles.push_back(std::make_shared<sf::Sprite>(make(picture, tileset)));
        return;
    }
    for (const TilePicture& frame : frames)
        animated.frames.push_back(make(frame, tileset));
    built.animated.push_back(std::move(animated));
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

    const sf::Color color = LayerBuilder::colorOf(layer.tint, layer.opacity);
    for (std::size_t cell : cellOrder(map.renderOrder, layer.width, layer.height))
    {
        std::uint32_t flags = layer.data[cell] & TileFlag::All;
        long long id = layer.data[cell] & ~TileFlag::All;
        if (id == 0)
            continue;

        // A tile stands on its cell's bottom-left corner, so one taller than
        // the grid reaches up into the cells above.
        std::size_t column = cell % static_cast<std::size_t>(layer.width);
        std::size_t row = cell / static_cast<std::size_t>(layer.width);
        sf::Vector2f bottomLeft(static_cast<float>(column * static_cast<std::size_t>(cellWidth)),
                                static_cast<float>((row + 1) * static_cast<std::size_t>(cellHeight)));
        bottomLeft += sf::Vector2f(layer.offsetX, layer.offsetY);
        addTile(map, tilesetImages, id, built, [&](const TilePicture& picture, const TmxTileset& tileset) {
            const sf::Vector2f offset(static_cast<float>(tileset.tileOffsetX), static_cast<float>(tileset.tileOffsetY));
            return cellSprite(picture, flags, bottomLeft + offset, color);
        });
    }
    return built;
}

bool LayerBuilder::liesAbovePlayers(const std::vector<TmxProperty>& own, const std::vector<TmxProperty>& layer,
                                    const std::string& layerName)
{
    if (const std::string* value = findProperty(own, "layer"))
        return *value == "Foreground";
    if (const std::string* value = findProperty(layer, "layer"))
        return *value == "Foreground";
    return layerName == "Foreground";
}

int LayerBuilder::drawOrderBetweenLayers(const TmxMap& map, std::size_t drawnIndex, bool abovePlayers,
                                         int backgroundLayerCount)
{
    int layersBefore = 0;
    for (std::size_t i = 0; i < drawnIndex && i < map.drawingOrder.size(); ++i)
        layersBefore += map.drawingOrder[i].kind == TmxDrawnLayer::Kind::Tiles;
    // The draw order of the tile layer just before it; made after that
    // layer, it is drawn after it, and before the next.
    if (abovePlayers)
        return std::max(static_cast<int>(map.objectGroups.size()) + backgroundLayerCount + layersBefore - 1,
                        backgroundLayerCount + 1);
    return std::min(std::max(layersBefore - 1, 0), backgroundLayerCount);
}

BuiltObjects LayerBuilder::buildObjects(const TmxMap& map, std::size_t drawnIndex, int backgroundLayerCount,
                                        const std::vector<TilesetImage>& tilesetImages)
{
    BuiltObjects built;
    built.below.type = ObjectType::Play | ObjectType::Background;
    built.below.drawOrder = drawOrderBetweenLayers(map, drawnIndex, false, backgroundLayerCount);
    built.above.type = ObjectType::Play | ObjectType::Foreground;
    built.above.drawOrder = drawOrderBetweenLayers(map, drawnIndex, true, backgroundLayerCount);
    const TmxObjectGroup& group = map.objectGroups[map.drawingOrder[drawnIndex].index];
    if (!group.visible)
        return built;
    std::vector<const TmxObject*> objects;
    for (const TmxObject& object : group.objects)
        objects.push_back(&object);
    if (!group.drawnInFileOrder)
        std::stable_sort(objects.begin(), objects.end(),
                         [](const TmxObject* a, const TmxObject* b) { return a->y < b->y; });
    for (const TmxObject* drawn : objects)
    {
        const TmxObject& object = *drawn;
        if (!object.visible)
            continue;
        if (object.isText)
        {
            ++built.textObjects;
            continue;
        }
        const std::uint32_t gid = object.gid;
        const long long id = gid & ~TileFlag::All;
        if (id == 0 || object.type == "Player")
            continue;
        BuiltLayer& layer = liesAbovePlayers(object.properties, group.properties, group.name) ? built.above
                                                                                                : built.below;
        addTile(map, tilesetImages, id, layer, [&](const TilePicture& picture, const TmxTileset& tileset) {
            return objectSprite(picture, gid & TileFlag::All, object, group, tileset);
        });
    }
    return built;
}

sf::FloatRect LayerBuilder::tileObjectBounds(const TmxMap& map, const TmxObject& object, const TmxObjectGroup& group)
{
    const long long id = object.gid & ~TileFlag::All;
    const int tilesetIndex = id == 0 ? -1 : findTileset(map, id);
    if (tilesetIndex < 0)
        return sf::FloatRect();
    const TmxTileset& tileset = map.tilesets[static_cast<std::size_t>(tilesetIndex)];
    sf::Vector2f size(static_cast<float>(tileset.tileWidth), static_cast<float>(tileset.tileHeight));
    if (tileset.imageSource.empty())
    {
        const long long local = id - tileset.firstGid;
        const TmxTileImage* image = local <= INT_MAX ? tileset.findTileImage(static_cast<int>(local)) : nullptr;
        size = image ? sf::Vector2f(static_cast<float>(image->width), static_cast<float>(image->height))
                     : sf::Vector2f();
    }
    if (object.width > 0)
        size.x = static_cast<float>(object.width);
    if (object.height > 0)
        size.y = static_cast<float>(object.height);
    const sf::Vector2f point = alignmentPoint(tileset.objectAlignment);
    return sf::FloatRect(static_cast<float>(object.x) + group.offsetX - point.x * size.x,
                         static_cast<float>(object.y) + group.offsetY - point.y * size.y, size.x, size.y);
}

sf::Color LayerBuilder::colorOf(const TmxColor& tint, float opacity)
{
    // The tint's alpha fades the picture as its opacity does.
    float clamped = opacity < 0 ? 0.f : (opacity > 1 ? 1.f : opacity);
    return sf::Color(tint.r, tint.g, tint.b, static_cast<sf::Uint8>(clamped * static_cast<float>(tint.a) + 0.5f));
}
