/*
 * Turns the text of a map, a tileset file or an object template into plain structs. parseDocument
 * checks the nesting and parses the text in place, then a Reader walks the element tree: readMap
 * takes the map's own attributes, and readChildren goes through tilesets, layers and groups in
 * document order, handing each group's state down. Reading stops at the first problem, whose text
 * stays in the Reader's error until a public function passes it on. Tileset and template files
 * named by a map go through the same parser with a Reader of their own, and their contents are
 * kept for the rest of that map.
 */
#include "assets/TmxMap.hpp"

#include "assets/TileDataDecoder.hpp"
#include "core/RegularFile.hpp"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace
{

using Node = rapidxml::xml_node<char>;

// All layers of a map together: far beyond any arena that fits a screen,
// small enough that the largest map loads in well under a gigabyte.
constexpr long long maximumCells = 1000000;

// Each layer is an object and a step of the drawing; a level has a handful.
constexpr std::size_t maximumLayers = 10000;

// Tileset and template files hold a few lines each.
constexpr std::size_t companionSizeLimit = 1024 * 1024;

// What a group layer hands down to the layers inside it.
struct GroupState
{
    // These defaults are neutral, so a layer outside every group keeps exactly the values it sets
    // itself: true under "and", 1 under multiplication, 0 under addition.
    bool visible = true;
    float opacity = 1;
    float offsetX = 0;
    float offsetY = 0;
    TmxColor tint;
};

// Tints multiply, channel by channel, down the groups.
TmxColor multiplied(const TmxColor& first, const TmxColor& second)
{
    // A channel of 255 stands for 1, so the product is divided by 255; adding 127 first rounds to
    // the nearest value. 200 with 255 stays 200, and 128 with 128 gives (16384 + 127) / 255 = 64.
    auto channel = [](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
    };
    return {channel(first.r, second.r), channel(first.g, second.g), channel(first.b, second.b),
            channel(first.a, second.a)};
}

// The match is exact and case-sensitive. A name that is not in the table is no error.
TmxAlignment alignmentNamed(const std::string& name)
{
    static const std::pair<const char*, TmxAlignment> names[] = {
        {"topleft", TmxAlignment::TopLeft},   {"top", TmxAlignment::Top},
        {"topright", TmxAlignment::TopRight}, {"left", TmxAlignment::Left},
        {"center", TmxAlignment::Center},     {"right", TmxAlignment::Right},
        {"bottomleft", TmxAlignment::BottomLeft}, {"bottom", TmxAlignment::Bottom},
        {"bottomright", TmxAlignment::BottomRight},
    };
    for (const auto& [text, alignment] : names)
    {
        if (name == text)
            return alignment;
    }
    // "unspecified", and anything else, is what orthogonal maps use.
    return TmxAlignment::BottomLeft;
}

// Text without a number reads as 0, and so does one that overflows or spells infinity or NaN, so
// no non-finite number reaches the offsets, opacities and rotations read through here.
float parseTmxFloat(const char* text)
{
    float value = std::strtof(text, nullptr);
    return std::isfinite(value) ? value : 0.f;
}

// The folder part of a relative path, "" or ending in "/".
std::string folderOf(const std::string& path)
{
    // "tiles/desert.tsx" gives "tiles/", and "desert.tsx" gives "". The slash is kept because
    // joinPath adds none.
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// An absolute path stands by itself; any other is appended to the folder as it is, so the folder
// must be empty or end in "/". "../" parts are not folded here.
std::string joinPath(const std::string& folder, const std::string& path)
{
    return !path.empty() && path[0] == '/' ? path : folder + path;
}

// Reads the text of a tileset file into `tileset`, its image path put
// relative to the map's folder through `imageFolder`.
bool readTilesetText(char* text, TmxTileset& tileset, const std::string& imageFolder, std::string& problem);

// Walks the document and keeps the first problem it meets.
struct Reader
{
    // Empty as long as nothing has gone wrong.
    std::string error;
    // Where the files the map names are looked for.
    std::string directory;
    // The running total over all tile layers read so far, which readLayer holds against
    // maximumCells.
    long long cells = 0;
    // What each tileset and template file held, by fileIdentity.
    std::map<std::string, TmxTileset> tilesetFiles;
    // Both maps hold only files that were read without a problem, since a failure ends the whole
    // reading.
    std::map<std::string, TmxObject> templateFiles;

    // Always returns false, so a caller can record the problem and give up in one statement. A
    // later problem never replaces the first, which is the one closest to the cause.
    bool fail(const std::string& problem)
    {
        if (error.empty())
            error = problem;
        return false;
    }

    // The attribute's text, or null after recording what is missing.
    const char* required(const Node* element, const char* attribute)
    {
        // An attribute that is present but empty counts as found; only a missing one is an error.
        const rapidxml::xml_attribute<char>* found = element->first_attribute(attribute);
        if (!found)
        {
            fail("<" + std::string(element->name()) + "> has no \"" + attribute + "\" attribute");
            return nullptr;
        }
        // The pointer leads into the parsed text, so whoever wants to keep the value copies it
        // while the document lives.
        return found->value();
    }

    // Fails only when the attribute is missing. Text that is no number gives 0 through
    // parseTmxInt, so callers check the range themselves where 0 would do harm.
    bool readInt(const Node* element, const char* attribute, int& value)
    {
        const char* text = required(element, attribute);
        if (!text)
            return false;
        value = parseTmxInt(text);
        return true;
    }

    bool readString(const Node* element, const char* attribute, std::string& value)
    {
        const char* text = required(element, attribute);
        if (!text)
            return false;
        value = text;
        return true;
    }

    // Leaves the value untouched when the attribute is missing, so the caller puts the default, or
    // a template's value, there beforehand.
    static void readOptionalInt(const Node* element, const char* attribute, int& value)
    {
        if (const auto* found = element->first_attribute(attribute))
            value = parseTmxInt(found->value());
    }

    // Keeps the caller's value when the attribute is missing, but a value that cannot be read as a
    // finite number replaces it with 0.
    static void readOptionalFloat(const Node* element, const char* attribute, float& value)
    {
        if (const auto* found = element->first_attribute(attribute))
            value = parseTmxFloat(found->value());
    }

    // A colour that does not read as one is left as it was.
    static bool readOptionalColor(const Node* element, const char* attribute, TmxColor& color)
    {
        const auto* found = element->first_attribute(attribute);
        // True only when a colour was really read, which is why callers can store the result as
        // their "has a colour" flag.
        return found && parseTmxColor(found->value(), color);
    }

    // An <image> element's file and see-through colour.
    bool readImage(const Node* image, const std::string& imageFolder, std::string& source, bool& hasTransparentColor,
                   TmxColor& transparentColor)
    {
        if (!readString(image, "source", source))
            return false;
        // For a tileset file in "tiles/" that names "../img/a.png", this gives
        // "tiles/../img/a.png", which is relative to the map's folder. For images named in the map
        // itself the folder is empty and the path stays as written.
        source = joinPath(imageFolder, source);
        hasTransparentColor = readOptionalColor(image, "trans", transparentColor);
        return true;
    }

    // Appends the properties in file order, duplicates included. Having no list at all is fine,
    // but a property without a name or without a value attribute is an error.
    bool readProperties(const Node* element, std::vector<TmxProperty>& properties)
    {
        const Node* list = element->first_node("properties");
        if (!list)
            return true;
        for (const Node* node = list->first_node("property"); node; node = node->next_sibling("property"))
        {
            TmxProperty property;
            if (!readString(node, "name", property.name) || !readString(node, "value", property.value))
                return false;
            properties.push_back(property);
        }
        return true;
    }

    // The <tile> elements of a tileset: pictures of an image collection and animations.
    bool readTiles(const Node* element, TmxTileset& tileset, const std::string& imageFolder)
    {
        for (const Node* tile = element->first_node("tile"); tile; tile = tile->next_sibling("tile"))
        {
            // This is the tile's number within its tileset, not a global id. Pictures and
            // animations carry it so that findTileImage and findAnimation can look them up.
            int id = 0;
            if (!readInt(tile, "id", id))
                return false;
            // One tile may have a picture, an animation, both or neither; a tile with neither
            // leaves nothing in the tileset.
            if (const Node* image = tile->first_node("image"))
            {
                TmxTileImage tileImage;
                tileImage.id = id;
                if (!readImage(image, imageFolder, tileImage.source, tileImage.hasTransparentColor,
                               tileImage.transparentColor))
                    return false;
                // The size is optional, so the picture keeps the struct's own default where the
                // file gives none.
                readOptionalInt(image, "width", tileImage.width);
                readOptionalInt(image, "height", tileImage.height);
                tileset.tileImages.push_back(tileImage);
            }
            if (const Node* animation = tile->first_node("animation"))
            {
                TmxAnimation frames;
                frames.tileId = id;
                for (const Node* frame = animation->first_node("frame"); frame; frame = frame->next_sibling("frame"))
                {
                    TmxFrame read;
                    if (!readInt(frame, "tileid", read.tileId) || !readInt(frame, "duration", read.duration))
                        return false;
                    frames.frames.push_back(read);
                }
                // An animation without frames is dropped, so each stored animation has at least
                // one frame.
                if (!frames.frames.empty())
                    tileset.animations.push_back(frames);
            }
        }
        return true;
    }

    // Everything of a tileset but its firstgid, from a <tileset> element of
    // the map or the root of a tileset file. `imageFolder` is the file's
    // folder relative to the map's.
    bool readTilesetContent(const Node* element, TmxTileset& tileset, const std::string& imageFolder)
    {
        // Uses neither the Reader's directory nor its file caches, which lets readTilesetText run
        // it on a fresh Reader.
        if (!readString(element, "name", tileset.name) || !readInt(element, "tilewidth", tileset.tileWidth) ||
            !readInt(element, "tileheight", tileset.tileHeight))
            return false;
        // Checked here, right after reading, because parseTmxInt turns unreadable text into 0 and
        // accepts negative numbers. Every tileset that gets through has tiles of at least 1 x 1
        // pixel.
        if (tileset.tileWidth <= 0 || tileset.tileHeight <= 0)
            return fail("<tileset> \"" + tileset.name + "\" has a tile size of " + std::to_string(tileset.tileWidth) +
                        " x " + std::to_string(tileset.tileHeight) + "; tiles need at least one pixel");
        readOptionalInt(element, "margin", tileset.margin);
        readOptionalInt(element, "spacing", tileset.spacing);
        if (tileset.margin < 0 || tileset.spacing < 0)
            return fail("<tileset> \"" + tileset.name + "\" has a margin of " + std::to_string(tileset.margin) +
                        " and a spacing of " + std::to_string(tileset.spacing) + "; neither may be negative");
        if (const Node* offset = element->first_node("tileoffset"))
        {
            readOptionalInt(offset, "x", tileset.tileOffsetX);
            readOptionalInt(offset, "y", tileset.tileOffsetY);
        }
        if (const auto* alignment = element->first_attribute("objectalignment"))
            tileset.objectAlignment = alignmentNamed(alignment->value());
        // Must run before the check for a missing image below: a tileset without a picture of its
        // own is accepted only when its tiles have brought pictures.
        if (!readTiles(element, tileset, imageFolder))
            return false;
        const Node* image = element->first_node("image");
        if (!image && tileset.tileImages.empty())
            return fail("<tileset> \"" + tileset.name + "\" has no <image> element");
        if (!image)
            return true;
        return readImage(image, imageFolder, tileset.imageSource, tileset.hasTransparentColor,
                         tileset.transparentColor);
    }

    // The first gid comes from the map's element in both cases. The rest comes from that same
    // element or, when it has a "source", from the file named there.
    bool readTileset(const Node* element, TmxTileset& tileset)
    {
        if (!readInt(element, "firstgid", tileset.firstGid))
            return false;
        const auto* source = element->first_attribute("source");
        if (!source)
            return readTilesetContent(element, tileset, "");

        // The name as the map writes it is kept for messages and for the image folder, while the
        // identity serves only as the key of the cache.
        std::string file = source->value();
        const std::string identity = fileIdentity(file);
        auto known = tilesetFiles.find(identity);
        if (known == tilesetFiles.end())
        {
            // The parser changes this text and its nodes point into it. It can go at the end of
            // the block because the content holds copies of the strings it needs.
            std::string text;
            if (!readFile(file, "tileset", text))
                return false;
            TmxTileset content;
            std::string problem;
            // Images in the file are named relative to the file, so its folder goes along to make
            // them relative to the map.
            if (!readTilesetText(text.data(), content, folderOf(file), problem))
                return fail("tileset file \"" + file + "\": " + problem);
            known = tilesetFiles.emplace(identity, std::move(content)).first;
        }
        // The first gid is the map's own, never the file's.
        const int firstGid = tileset.firstGid;
        // Overwrites the whole struct, the first gid included, which is why that was set aside
        // above and is put back below. Two entries naming one file thus share its content but keep
        // separate id ranges.
        tileset = known->second;
        tileset.firstGid = firstGid;
        return true;
    }

    // The file a name stands for, the same for every path to it, so that a
    // file named by many tilesets or objects is read once; the name itself
    // when it leads to no file (reading it then says why).
    std::string fileIdentity(const std::string& file) const
    {
        const std::string path = joinPath(directory, file);
        // Resolves links and "." and ".." parts, so "a.tsx" and "sub/../a.tsx" end up with one
        // key. It returns null when the file does not exist. Otherwise it allocates the result,
        // which has to be released with free once it is copied.
        char* resolved = realpath(path.c_str(), nullptr);
        if (!resolved)
            return path;
        std::string identity = resolved;
        std::free(resolved);
        return identity;
    }

    // Like the map itself: only a regular file, and no larger than a map.
    bool readFile(const std::string& file, const char* what, std::string& text)
    {
        std::string reason;
        if (!RegularFile::readWithReason(joinPath(directory, file), companionSizeLimit, text, reason))
            return fail(std::string(what) + " file \"" + file + "\" cannot be read: " + reason);
        return true;
    }

    // Fills the layer's ids from whichever form the data takes, then demands exactly width times
    // height of them. readLayer has already refused negative sizes and capped the cells, so the
    // conversion to size_t and the product below cannot go wrong.
    bool readTileIds(const Node* data, TmxLayer& layer)
    {
        // A missing encoding attribute and an empty one are treated alike: the data is either tile
        // elements or, without any, CSV text.
        const auto* encodingAttribute = data->first_attribute("encoding");
        std::string encoding = encodingAttribute ? encodingAttribute->value() : "";
        std::size_t expected = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);

        if (encoding == "base64")
        {
            const auto* compressionAttribute = data->first_attribute("compression");
            std::string compression = compressionAttribute ? compressionAttribute->value() : "";
            // decodeBase64 handles a compression it does not know as uncompressed data, so unknown
            // names must be stopped before the call.
            if (!TileDataDecoder::isKnownCompression(compression))
                return fail("<layer> \"" + layer.name + "\" uses the compression \"" + compression +
                            "\", which is not supported (only zlib, gzip and zstd are)");
            std::string problem;
            if (!TileDataDecoder::decodeBase64(data->value(), data->value_size(), compression, expected, layer.data,
                                               problem))
                return fail("<layer> \"" + layer.name + "\" " + problem);
        }
        else if (encoding.empty() && data->first_node("tile"))
        {
            // Tiled's oldest format: one element per cell.
            for (const Node* tile = data->first_node("tile"); tile; tile = tile->next_sibling("tile"))
            {
                const auto* gid = tile->first_attribute("gid");
                // A cell element without a gid is an empty cell and still takes its place; leaving
                // it out would shift all the cells after it.
                layer.data.push_back(gid ? parseTmxTileId(gid->value()) : 0);
                // One id too many is enough to make the count below fail, so the rest need not be
                // read. A 2 x 2 layer stops at its fifth element and is refused with 5 ids where 4
                // were expected.
                if (layer.data.size() > expected)
                    break;
            }
        }
        else if (encoding.empty() || encoding == "csv")
        {
            TileDataDecoder::decodeCsv(data->value(), data->value_size(), layer.data);
        }
        else
        {
            return fail("<layer> \"" + layer.name + "\" uses the encoding \"" + encoding +
                        "\", which is not supported (only csv and base64 are)");
        }

        // Applies to all encodings. Base64 data with too many ids has already failed in the
        // decoder, but one with too few arrives here. Code that uses the layer can therefore rely
        // on one id per cell.
        if (layer.data.size() != expected)
            return fail("<layer> \"" + layer.name + "\" has " + std::to_string(layer.data.size()) +
                        " tile ids, expected " + std::to_string(expected) + " (" + std::to_string(layer.width) + " x " +
                        std::to_string(layer.height) + ")");
        return true;
    }

    // The order matters: the size is read and checked first, then memory is reserved, and only
    // then are the ids decoded.
    bool readLayer(const Node* element, const GroupState& group, TmxLayer& layer)
    {
        if (!readString(element, "name", layer.name) || !readInt(element, "width", layer.width) ||
            !readInt(element, "height", layer.height))
            return false;
        if (layer.width < 0 || layer.height < 0)
            return fail("<layer> \"" + layer.name + "\" has a negative size");
        // Widened before multiplying, since two large ints overflow an int. The total before this
        // layer is at most maximumCells, so the sum fits a long long as well. A single layer of
        // 1000 x 1000 just passes; one more cell in any layer does not.
        cells += static_cast<long long>(layer.width) * layer.height;
        if (cells > maximumCells)
            return fail("the layers hold more than " + std::to_string(maximumCells) + " cells (<layer> \"" +
                        layer.name + "\" is " + std::to_string(layer.width) + " x " + std::to_string(layer.height) +
                        ")");
        // Only now, with the cell count within its limit, is memory set aside on the word of the
        // file.
        layer.data.reserve(static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height));
        GroupState own = combined(element, group);
        layer.visible = own.visible;
        layer.opacity = own.opacity;
        layer.offsetX = own.offsetX;
        layer.offsetY = own.offsetY;
        layer.tint = own.tint;
        const Node* data = element->first_node("data");
        if (!data)
            return fail("<layer> \"" + layer.name + "\" has no <data> element");
        return readTileIds(data, layer);
    }

    // The attributes an object sets, over what `object` already holds (a
    // template's values). The position is required only of a map's objects.
    bool readObjectAttributes(const Node* element, TmxObject& object, bool positionRequired)
    {
        // Each attribute is written only when the element has it, so what came from a template
        // shows through wherever the map's object is silent.
        if (const auto* name = element->first_attribute("name"))
            object.name = name->value();
        if (const auto* gid = element->first_attribute("gid"))
            object.gid = parseTmxTileId(gid->value());
        // Tiled 1.9 and later write the type as "class".
        if (const auto* type = element->first_attribute("type"))
            object.type = type->value();
        else if (const auto* objectClass = element->first_attribute("class"))
            object.type = objectClass->value();
        if (positionRequired)
        {
            // A template's object has no place of its own, but one on the map without "x" or "y"
            // is an error, even if its template happened to hold a position.
            if (!readInt(element, "x", object.x) || !readInt(element, "y", object.y))
                return false;
        }
        readOptionalInt(element, "width", object.width);
        readOptionalInt(element, "height", object.height);
        readOptionalFloat(element, "rotation", object.rotation);
        // Goes through an int that starts from the present value, so a missing attribute keeps
        // what the template said. Any number but 0 means visible.
        int visible = object.visible ? 1 : 0;
        readOptionalInt(element, "visible", visible);
        object.visible = visible != 0;
        // A template can make an object a text, and the object's own element cannot undo that.
        object.isText = object.isText || element->first_node("text") != nullptr;

        std::vector<TmxProperty> properties;
        if (!readProperties(element, properties))
            return false;
        // Merged one at a time rather than appended, so names stay unique within an object. If one
        // element lists a name twice, the later value wins.
        for (const TmxProperty& property : properties)
            setProperty(object, property);
        return true;
    }

    // An object's own property replaces its template's of the same name.
    static void setProperty(TmxObject& object, const TmxProperty& property)
    {
        for (TmxProperty& existing : object.properties)
        {
            if (existing.name == property.name)
            {
                existing.value = property.value;
                return;
            }
        }
        object.properties.push_back(property);
    }

    // Lays the template's values down first and the element's own attributes over them; in the
    // other order the template would wipe out what the map says.
    bool readObject(const Node* element, TmxObject& object)
    {
        if (const auto* templateFile = element->first_attribute("template"))
        {
            std::string file = templateFile->value();
            const std::string identity = fileIdentity(file);
            auto known = templateFiles.find(identity);
            if (known == templateFiles.end())
            {
                std::string text;
                if (!readFile(file, "template", text))
                    return false;
                TmxObject content;
                std::string problem;
                // parseTx reads only the attributes and properties of the template's object and
                // follows no template named there, so templates cannot lead into each other
                // endlessly.
                if (!parseTx(text.data(), content, problem))
                    return fail("template file \"" + file + "\": " + problem);
                known = templateFiles.emplace(identity, std::move(content)).first;
            }
            // The object is new: what the template sets is all it holds yet.
            object = known->second;
        }
        // Also runs for objects without a template, which then start from the struct's defaults.
        return readObjectAttributes(element, object, true);
    }

    // Unlike the tile and image layers, a group of objects counts towards no limit here; its
    // objects are appended in file order.
    bool readObjectGroup(const Node* element, const GroupState& group, TmxObjectGroup& objectGroup)
    {
        if (!readString(element, "name", objectGroup.name))
            return false;
        GroupState own = combined(element, group);
        objectGroup.visible = own.visible;
        objectGroup.offsetX = own.offsetX;
        objectGroup.offsetY = own.offsetY;
        objectGroup.opacity = own.opacity;
        objectGroup.tint = own.tint;
        // Any value other than "index" gives false, and a missing attribute leaves the struct's
        // default.
        if (const auto* order = element->first_attribute("draworder"))
            objectGroup.drawnInFileOrder = std::string(order->value()) == "index";
        if (!readProperties(element, objectGroup.properties))
            return false;
        for (const Node* node = element->first_node("object"); node; node = node->next_sibling("object"))
        {
            // The object is read where it will stay. The reference remains valid because nothing
            // adds to this vector until readObject has returned.
            objectGroup.objects.emplace_back();
            if (!readObject(node, objectGroup.objects.back()))
                return false;
        }
        return true;
    }

    // A layer's or group's own visibility, opacity and offset within its group.
    static GroupState combined(const Node* element, const GroupState& group)
    {
        // Starts neutral, reads the element's own values and then folds in the group's, which
        // already contains those of all groups further out. With a group at opacity 0.5 and offset
        // 16, a layer at opacity 0.5 and offset 8 ends at 0.25 and 24.
        GroupState own;
        int visible = 1;
        readOptionalInt(element, "visible", visible);
        readOptionalFloat(element, "opacity", own.opacity);
        readOptionalFloat(element, "offsetx", own.offsetX);
        readOptionalFloat(element, "offsety", own.offsetY);
        // A hidden group hides all it holds, whatever the layers inside say.
        own.visible = group.visible && visible != 0;
        own.opacity *= group.opacity;
        own.offsetX += group.offsetX;
        own.offsetY += group.offsetY;
        readOptionalColor(element, "tintcolor", own.tint);
        // The group's tint applies even when the element has none, because the element's then
        // stays at the default colour.
        own.tint = multiplied(own.tint, group.tint);
        return own;
    }

    bool readImageLayer(const Node* element, const GroupState& group, TmxImageLayer& layer)
    {
        // The name is optional here, while tile layers and object groups are refused without one.
        if (const auto* name = element->first_attribute("name"))
            layer.name = name->value();
        GroupState own = combined(element, group);
        layer.visible = own.visible;
        layer.opacity = own.opacity;
        layer.offsetX = own.offsetX;
        layer.offsetY = own.offsetY;
        layer.tint = own.tint;
        int repeat = 0;
        readOptionalInt(element, "repeatx", repeat);
        layer.repeatX = repeat != 0;
        // Has to be reset, or a map that sets only "repeatx" would repeat downwards too.
        repeat = 0;
        readOptionalInt(element, "repeaty", repeat);
        layer.repeatY = repeat != 0;
        if (!readProperties(element, layer.properties))
            return false;
        // An image layer may have no picture, or an <image> without a file.
        const Node* image = element->first_node("image");
        const auto* source = image ? image->first_attribute("source") : nullptr;
        // Not an error: the layer is kept without a picture, so its place in the drawing order
        // stays.
        if (!source || source->value_size() == 0)
            return true;
        return readImage(image, "", layer.imageSource, layer.hasTransparentColor, layer.transparentColor);
    }

    // Tilesets, tile layers and object groups in document order; those
    // inside group layers as if they stood in the group's place.
    bool readChildren(const Node* parent, const GroupState& group, TmxMap& map)
    {
        for (const Node* node = parent->first_node(); node; node = node->next_sibling())
        {
            // The tree can also hold nodes such as character data, which carry no layer.
            if (node->type() != rapidxml::node_element)
                continue;
            const std::string name = node->name();
            bool read = true;
            // Only tilesets directly under the root element count: there the parent's parent is
            // the document itself. One inside a group is passed over like any other unknown
            // element.
            if (name == "tileset" && parent->parent() && parent->parent()->type() == rapidxml::node_document)
            {
                map.tilesets.emplace_back();
                read = readTileset(node, map.tilesets.back());
            }
            else if (name == "layer")
            {
                // Checked before adding, so exactly maximumLayers layers are allowed and the next
                // one fails.
                if (map.layers.size() == maximumLayers)
                    return fail("the map has more than " + std::to_string(maximumLayers) + " tile layers");
                // The entry holds the index the new layer is about to get, so it must be pushed
                // before the layer is added. With two layers present it records 2, which is where
                // the third one lands.
                map.drawingOrder.push_back({TmxDrawnLayer::Kind::Tiles, map.layers.size()});
                map.layers.emplace_back();
                read = readLayer(node, group, map.layers.back());
            }
            else if (name == "objectgroup")
            {
                map.drawingOrder.push_back({TmxDrawnLayer::Kind::Objects, map.objectGroups.size()});
                map.objectGroups.emplace_back();
                read = readObjectGroup(node, group, map.objectGroups.back());
            }
            else if (name == "imagelayer")
            {
                if (map.imageLayers.size() == maximumLayers)
                    return fail("the map has more than " + std::to_string(maximumLayers) + " image layers");
                map.drawingOrder.push_back({TmxDrawnLayer::Kind::Image, map.imageLayers.size()});
                map.imageLayers.emplace_back();
                read = readImageLayer(node, group, map.imageLayers.back());
            }
            else if (name == "group")
            {
                // Adds no entry of its own: the group's children go into the same lists, with the
                // group's state already combined. The recursion is bounded because parseDocument
                // refuses text that nests too deeply.
                read = readChildren(node, combined(node, group), map);
            }
            if (!read)
                return false;
        }
        return true;
    }

    // What the game cannot draw as the editor does is refused by name.
    bool readMapKind(const Node* element, TmxMap& map)
    {
        // A missing attribute passes as orthogonal; only an explicit other value is refused.
        if (const auto* orientation = element->first_attribute("orientation"))
        {
            if (std::string(orientation->value()) != "orthogonal")
                return fail("the map's orientation \"" + std::string(orientation->value()) +
                            "\" is not supported (only orthogonal maps are)");
        }
        if (const auto* infinite = element->first_attribute("infinite"))
        {
            if (parseTmxInt(infinite->value()) != 0)
                return fail("infinite maps are not supported (the map needs a fixed size)");
        }
        if (const auto* renderOrder = element->first_attribute("renderorder"))
        {
            // Without the attribute the map keeps the struct's default order, but an unknown name
            // fails, since drawing in a different order could change which tile covers which.
            const std::string order = renderOrder->value();
            if (order == "right-down")
                map.renderOrder = TmxRenderOrder::RightDown;
            else if (order == "right-up")
                map.renderOrder = TmxRenderOrder::RightUp;
            else if (order == "left-down")
                map.renderOrder = TmxRenderOrder::LeftDown;
            else if (order == "left-up")
                map.renderOrder = TmxRenderOrder::LeftUp;
            else
                return fail("the map's render order \"" + order + "\" is not supported");
        }
        return true;
    }

    // Checks the map's own attributes before any child is read, so an unsupported kind of map is
    // refused before its layers are decoded.
    bool readMap(const Node* element, TmxMap& map)
    {
        if (!readInt(element, "width", map.width) || !readInt(element, "height", map.height) ||
            !readInt(element, "tilewidth", map.tileWidth) || !readInt(element, "tileheight", map.tileHeight))
            return false;
        // Past this point both tile sizes are at least 1.
        if (map.tileWidth <= 0 || map.tileHeight <= 0)
            return fail("<map> has a tile size of " + std::to_string(map.tileWidth) + " x " +
                        std::to_string(map.tileHeight) + "; tiles need at least one pixel");
        if (!readMapKind(element, map))
            return false;
        map.hasBackgroundColor = readOptionalColor(element, "backgroundcolor", map.backgroundColor);
        if (const Node* properties = element->first_node("properties"))
        {
            for (const Node* node = properties->first_node("property"); node; node = node->next_sibling("property"))
            {
                TmxProperty property;
                // Only the name is required here, so readProperties, which insists on a value
                // attribute as well, does not fit.
                if (!readString(node, "name", property.name))
                    return false;
                // A multi-line text property keeps its value as the element's text.
                if (const auto* value = node->first_attribute("value"))
                    property.value = value->value();
                else
                    property.value = node->value();
                map.properties.push_back(property);
            }
        }
        // The outermost state is neutral, so top-level layers are left as they are.
        return readChildren(element, GroupState(), map);
    }
};

// The XML library parses nested elements by recursion, so a file that nests
// deeply enough would run out of stack. A map nests a handful of levels.
constexpr int maximumNestingDepth = 1000;

// Every scan below is bounded by the end of the text, found once: a map full
// of unterminated tags must still cost one pass, not one per tag.
const char* skipPast(const char* text, const char* end, const char* terminator)
{
    // Searching for the terminator stops at the end of the text. When it is missing, the end
    // itself is returned, which finishes the caller's loop; otherwise the result is the first
    // character after it.
    const char* terminatorEnd = terminator + std::strlen(terminator);
    const char* found = std::search(text, end, terminator, terminatorEnd);
    return found == end ? end : found + (terminatorEnd - terminator);
}

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Past a document type declaration the way the XML library skips it: up to
// the first ">" outside square brackets, brackets nesting. Its internal
// subset may hold anything, end tags included, that the parser never sees.
const char* skipDocumentType(const char* text)
{
    // For a declaration like "map [ ... ]>", the outer loop steps to the bracket and the inner one
    // runs to its match, so a ">" between the brackets does not end the declaration.
    while (*text && *text != '>')
    {
        if (*text != '[')
        {
            ++text;
            continue;
        }
        int depth = 1;
        for (++text; *text && depth > 0; ++text)
        {
            if (*text == '[')
                ++depth;
            else if (*text == ']')
                --depth;
        }
    }
    // Steps over the ">" when there is one, but never past the terminating null.
    return *text ? text + 1 : text;
}

// The deepest element nesting of the text, counted without parsing it:
// comments, CDATA sections, declarations and quoted attribute values are
// skipped so that a "<" inside them counts nothing.
bool nestsTooDeeply(const char* text)
{
    int depth = 0;
    const char* end = text + std::strlen(text);
    const char* cursor = text;
    // Each turn starts at a "<" and moves the cursor beyond the construct it opens, so the scan
    // only goes forward. The comparisons below stop at the terminating null and cannot run past
    // the end.
    while ((cursor = std::find(cursor, end, '<')) != end)
    {
        // The order of these tests matters: comments, CDATA and document types also begin with
        // "<!" and would otherwise fall to the general case, which ends at the first ">" even if
        // that belongs to their content.
        if (std::strncmp(cursor, "<!--", 4) == 0)
            cursor = skipPast(cursor + 4, end, "-->");
        else if (std::strncmp(cursor, "<![CDATA[", 9) == 0)
            cursor = skipPast(cursor + 9, end, "]]>");
        else if (std::strncmp(cursor, "<!DOCTYPE", 9) == 0 && isXmlSpace(cursor[9]))
            cursor = skipDocumentType(cursor + 10);
        else if (cursor[1] == '?')
            cursor = skipPast(cursor + 2, end, "?>");
        else if (cursor[1] == '!')
            cursor = skipPast(cursor + 2, end, ">");
        else if (cursor[1] == '/')
        {
            // An end tag outside every element stops the parser, so it never
            // makes room for deeper nesting later on.
            depth = depth > 0 ? depth - 1 : 0;
            cursor = skipPast(cursor + 2, end, ">");
        }
        else
        {
            // Holds the quote character that is open, or 0. A ">" inside a quoted value does not
            // end the tag, and a double quote inside single quotes closes nothing.
            char quote = 0;
            const char* tagEnd = cursor + 1;
            for (; *tagEnd && (quote || *tagEnd != '>'); ++tagEnd)
            {
                if (quote && *tagEnd == quote)
                    quote = 0;
                else if (!quote && (*tagEnd == '"' || *tagEnd == '\''))
                    quote = *tagEnd;
            }
            // A tag that closes itself adds no level. The look back is within the text, as tagEnd
            // is at least one past the "<".
            const bool selfClosing = *tagEnd == '>' && tagEnd[-1] == '/';
            // 1000 open elements are accepted and the one after that is refused, without scanning
            // the rest.
            if (!selfClosing && ++depth > maximumNestingDepth)
                return true;
            // An unterminated tag leaves the cursor at the end of the text, where the search finds
            // nothing more.
            cursor = *tagEnd ? tagEnd + 1 : tagEnd;
        }
    }
    // Reached with tags still open too: whether the text is well formed is for the parser to say.
    return false;
}

// Parses the text in place after its byte order mark; false after putting
// the problem in `error`.
bool parseDocument(char* text, rapidxml::xml_document<char>& document, std::string& error)
{
    // The start of the text is kept in its own variable so that the offset in an error message
    // counts from the first byte, mark included.
    char* start = text;
    if (std::strncmp(start, "\xEF\xBB\xBF", 3) == 0)
        start += 3;

    // Has to come before the parse, whose recursion is the very thing it limits; running out of
    // stack could not be caught as an exception.
    if (nestsTooDeeply(start))
    {
        error = "elements nested more than " + std::to_string(maximumNestingDepth) + " levels deep";
        return false;
    }

    try
    {
        // Works inside the text, putting terminators into it, so the buffer must be writable and
        // outlive the document. It cannot be parsed a second time afterwards.
        document.parse<0>(start);
    }
    catch (const rapidxml::parse_error& parseError)
    {
        // The XML library reports malformed text only by throwing.
        error = std::string("XML error: ") + parseError.what() + " at offset " +
                std::to_string(parseError.where<char>() - text);
        return false;
    }
    return true;
}

// Defined after Reader because it creates one, and declared before it because Reader::readTileset
// calls it. The new Reader needs no directory, as a tileset's content opens no further file.
bool readTilesetText(char* text, TmxTileset& tileset, const std::string& imageFolder, std::string& problem)
{
    rapidxml::xml_document<char> document;
    if (!parseDocument(text, document, problem))
        return false;
    const Node* root = document.first_node("tileset");
    if (!root)
    {
        problem = "no <tileset> element";
        return false;
    }
    Reader reader;
    if (!reader.readTilesetContent(root, tileset, imageFolder))
    {
        problem = reader.error;
        return false;
    }
    return true;
}

} // namespace

// Returns null with the reason in the error text, or a complete map; one that fails halfway is
// thrown away. The text is altered by parsing, but the map copies what it keeps. The directory
// goes in front of file names as it is, so it should be empty or end in "/".
std::unique_ptr<TmxMap> parseTmx(char* text, const std::string& directory, std::string& error)
{
    rapidxml::xml_document<char> document;
    if (!parseDocument(text, document, error))
        return nullptr;

    const Node* mapElement = document.first_node("map");
    if (!mapElement)
    {
        error = "no <map> element";
        return nullptr;
    }

    auto map = std::make_unique<TmxMap>();
    Reader reader;
    reader.directory = directory;
    if (!reader.readMap(mapElement, *map))
    {
        error = reader.error;
        return nullptr;
    }
    return map;
}

// With an empty directory, the tileset and template files a map names are looked for relative to
// the process's working directory.
std::unique_ptr<TmxMap> parseTmx(char* text, std::string& error)
{
    return parseTmx(text, "", error);
}

// Image paths stay as the file writes them, relative to its own folder, because the image folder
// is empty.
bool parseTsx(char* text, TmxTileset& tileset, std::string& error)
{
    return readTilesetText(text, tileset, "", error);
}

// Sets only what the template's object states and leaves the rest of the given object alone, so
// callers pass a fresh one. A position is neither required nor read.
bool parseTx(char* text, TmxObject& object, std::string& error)
{
    rapidxml::xml_document<char> document;
    if (!parseDocument(text, document, error))
        return false;
    const Node* root = document.first_node("template");
    const Node* element = root ? root->first_node("object") : nullptr;
    if (!element)
    {
        // Tells the two cases apart: the wrong kind of file, or a template that holds nothing.
        error = root ? "<template> has no <object> element" : "no <template> element";
        return false;
    }
    Reader reader;
    if (!reader.readObjectAttributes(element, object, false))
    {
        error = reader.error;
        return false;
    }
    return true;
}

// Reads leading digits and ignores what follows, so "10.75" gives 10 and "abc" gives 0. Numbers
// too large for an int become the nearest limit instead of wrapping: "99999999999" gives INT_MAX.
int parseTmxInt(const char* text)
{
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Reads by hand because a gid uses all 32 bits, more than parseTmxInt can return. Whatever does
// not fit becomes 0, the same as an empty cell: "4294967295" is kept, while "4294967296" and "-5"
// give 0.
std::uint32_t parseTmxTileId(const char* text)
{
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    bool negative = *text == '-';
    if (*text == '+' || *text == '-')
        ++text;

    unsigned long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
    {
        value = value * 10 + static_cast<unsigned>(*text - '0');
        // Tested after each digit, so the value never grows beyond ten times the 32-bit limit and
        // cannot overflow its 64 bits, however long the number is.
        if (value > UINT32_MAX)
            return 0;
    }
    // "-0" is still accepted as 0.
    if (negative && value != 0)
        return 0;
    return static_cast<std::uint32_t>(value);
}

// Takes six digits as red, green, blue, or eight with alpha in front, with or without "#".
// "#ff8000" gives 255, 128, 0 at full alpha, and "#80ff0000" gives red at alpha 128. The colour is
// written only on success, so a default survives bad text.
bool parseTmxColor(const char* text, TmxColor& color)
{
    std::string digits = text;
    if (!digits.empty() && digits[0] == '#')
        digits.erase(0, 1);
    // Checking each character keeps out what strtoul would let through, such as a sign, a space or
    // a "0x" prefix.
    if ((digits.size() != 6 && digits.size() != 8) ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return false;
    const unsigned long value = std::strtoul(digits.c_str(), nullptr, 16);
    auto byte = [value](int shift) { return static_cast<std::uint8_t>((value >> shift) & 0xff); };
    color = {byte(16), byte(8), byte(0), digits.size() == 8 ? byte(24) : std::uint8_t(255)};
    return true;
}

// Gives the first property of that name, or null. The pointer leads into the vector and is good
// only until that changes.
const std::string* findProperty(const std::vector<TmxProperty>& properties, const std::string& name)
{
    for (const TmxProperty& property : properties)
    {
        if (property.name == name)
            return &property.value;
    }
    return nullptr;
}

// Takes the tile's number within this tileset, so the first gid must already be subtracted. Null
// means the tile has no picture of its own, as in a tileset cut from one image.
const TmxTileImage* TmxTileset::findTileImage(int id) const
{
    for (const TmxTileImage& image : tileImages)
    {
        if (image.id == id)
            return &image;
    }
    return nullptr;
}

// Null when the tile does not move. If a file describes one tile twice, the first animation
// counts. The pointer is valid as long as the tileset's list is left alone.
const TmxAnimation* TmxTileset::findAnimation(int id) const
{
    for (const TmxAnimation& animation : animations)
    {
        if (animation.tileId == id)
            return &animation;
    }
    return nullptr;
}
