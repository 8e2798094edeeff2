#include "assets/TmxMap.hpp"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{

using Node = rapidxml::xml_node<char>;

// All layers of a map together: far beyond any arena that fits a screen,
// small enough that the largest map loads in well under a gigabyte.
constexpr long long maximumCells = 1000000;

// Walks the document and keeps the first problem it meets.
struct Reader
{
    std::string error;
    long long cells = 0;

    bool fail(const std::string& problem)
    {
        if (error.empty())
            error = problem;
        return false;
    }

    // The attribute's text, or null after recording what is missing.
    const char* required(const Node* element, const char* attribute)
    {
        const rapidxml::xml_attribute<char>* found = element->first_attribute(attribute);
        if (!found)
        {
            fail("<" + std::string(element->name()) + "> has no \"" + attribute + "\" attribute");
            return nullptr;
        }
        return found->value();
    }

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

    bool readTileset(const Node* element, TmxTileset& tileset)
    {
        if (!readInt(element, "firstgid", tileset.firstGid) || !readString(element, "name", tileset.name) ||
            !readInt(element, "tilewidth", tileset.tileWidth) || !readInt(element, "tileheight", tileset.tileHeight))
            return false;
        if (tileset.tileWidth <= 0 || tileset.tileHeight <= 0)
            return fail("<tileset> \"" + tileset.name + "\" has a tile size of " + std::to_string(tileset.tileWidth) +
                        " x " + std::to_string(tileset.tileHeight) + "; tiles need at least one pixel");
        const Node* image = element->first_node("image");
        if (!image)
            return fail("<tileset> \"" + tileset.name + "\" has no <image> element");
        return readString(image, "source", tileset.imageSource);
    }

    bool readLayer(const Node* element, TmxLayer& layer)
    {
        if (!readString(element, "name", layer.name) || !readInt(element, "width", layer.width) ||
            !readInt(element, "height", layer.height))
            return false;
        if (layer.width < 0 || layer.height < 0)
            return fail("<layer> \"" + layer.name + "\" has a negative size");
        cells += static_cast<long long>(layer.width) * layer.height;
        if (cells > maximumCells)
            return fail("the layers hold more than " + std::to_string(maximumCells) + " cells (<layer> \"" +
                        layer.name + "\" is " + std::to_string(layer.width) + " x " + std::to_string(layer.height) +
                        ")");
        layer.data.reserve(static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height));
        const Node* data = element->first_node("data");
        if (!data)
            return fail("<layer> \"" + layer.name + "\" has no <data> element");

        // Any run of separators splits two ids, so empty fields vanish.
        const char* separators = " \t,\n\r";
        const char* cursor = data->value();
        const char* end = cursor + data->value_size();
        std::string token;
        while (cursor < end)
        {
            if (std::strchr(separators, *cursor))
            {
                ++cursor;
                continue;
            }
            token.clear();
            while (cursor < end && !std::strchr(separators, *cursor))
                token += *cursor++;
            layer.data.push_back(parseTmxTileId(token.c_str()));
        }

        long long expected = static_cast<long long>(layer.width) * layer.height;
        if (static_cast<long long>(layer.data.size()) != expected)
            return fail("<layer> \"" + layer.name + "\" has " + std::to_string(layer.data.size()) +
                        " tile ids, expected " + std::to_string(expected) + " (" + std::to_string(layer.width) + " x " +
                        std::to_string(layer.height) + ")");
        return true;
    }

    bool readObject(const Node* element, TmxObject& object)
    {
        if (const auto* name = element->first_attribute("name"))
            object.name = name->value();
        if (const auto* gid = element->first_attribute("gid"))
            object.gid = parseTmxInt(gid->value());
        // Tiled 1.9 and later write the type as "class".
        if (const auto* type = element->first_attribute("type"))
            object.type = type->value();
        else if (const auto* objectClass = element->first_attribute("class"))
            object.type = objectClass->value();
        if (!readInt(element, "x", object.x) || !readInt(element, "y", object.y))
            return false;
        if (const auto* width = element->first_attribute("width"))
            object.width = parseTmxInt(width->value());
        if (const auto* height = element->first_attribute("height"))
            object.height = parseTmxInt(height->value());

        if (const Node* properties = element->first_node("properties"))
        {
            for (const Node* node = properties->first_node("property"); node; node = node->next_sibling("property"))
            {
                TmxProperty property;
                if (!readString(node, "name", property.name) || !readString(node, "value", property.value))
                    return false;
                object.properties.push_back(property);
            }
        }
        return true;
    }

    bool readObjectGroup(const Node* element, TmxObjectGroup& group)
    {
        if (!readString(element, "name", group.name))
            return false;
        if (const auto* visible = element->first_attribute("visible"))
            group.visible = parseTmxInt(visible->value()) != 0;
        for (const Node* node = element->first_node("object"); node; node = node->next_sibling("object"))
        {
            group.objects.emplace_back();
            if (!readObject(node, group.objects.back()))
                return false;
        }
        return true;
    }

    bool readMap(const Node* element, TmxMap& map)
    {
        if (!readInt(element, "width", map.width) || !readInt(element, "height", map.height) ||
            !readInt(element, "tilewidth", map.tileWidth) || !readInt(element, "tileheight", map.tileHeight))
            return false;
        if (map.tileWidth <= 0 || map.tileHeight <= 0)
            return fail("<map> has a tile size of " + std::to_string(map.tileWidth) + " x " +
                        std::to_string(map.tileHeight) + "; tiles need at least one pixel");
        for (const Node* node = element->first_node("tileset"); node; node = node->next_sibling("tileset"))
        {
            map.tilesets.emplace_back();
            if (!readTileset(node, map.tilesets.back()))
                return false;
        }
        for (const Node* node = element->first_node("layer"); node; node = node->next_sibling("layer"))
        {
            map.layers.emplace_back();
            if (!readLayer(node, map.layers.back()))
                return false;
        }
        for (const Node* node = element->first_node("objectgroup"); node; node = node->next_sibling("objectgroup"))
        {
            map.objectGroups.emplace_back();
            if (!readObjectGroup(node, map.objectGroups.back()))
                return false;
        }
        return true;
    }
};

// The XML library parses nested elements by recursion, so a file that nests
// deeply enough would run out of stack. A map nests a handful of levels.
constexpr int maximumNestingDepth = 1000;

// Every scan below is bounded by the end of the text, found once: a map full
// of unterminated tags must still cost one pass, not one per tag.
const char* skipPast(const char* text, const char* end, const char* terminator)
{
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
    while ((cursor = std::find(cursor, end, '<')) != end)
    {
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
            char quote = 0;
            const char* tagEnd = cursor + 1;
            for (; *tagEnd && (quote || *tagEnd != '>'); ++tagEnd)
            {
                if (quote && *tagEnd == quote)
                    quote = 0;
                else if (!quote && (*tagEnd == '"' || *tagEnd == '\''))
                    quote = *tagEnd;
            }
            const bool selfClosing = *tagEnd == '>' && tagEnd[-1] == '/';
            if (!selfClosing && ++depth > maximumNestingDepth)
                return true;
            cursor = *tagEnd ? tagEnd + 1 : tagEnd;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<TmxMap> parseTmx(char* text, std::string& error)
{
    char* start = text;
    if (std::strncmp(start, "\xEF\xBB\xBF", 3) == 0)
        start += 3;

    if (nestsTooDeeply(start))
    {
        error = "elements nested more than " + std::to_string(maximumNestingDepth) + " levels deep";
        return nullptr;
    }

    rapidxml::xml_document<char> document;
    try
    {
        document.parse<0>(start);
    }
    catch (const rapidxml::parse_error& parseError)
    {
        // The XML library reports malformed text only by throwing.
        error = std::string("XML error: ") + parseError.what() + " at offset " +
                std::to_string(parseError.where<char>() - text);
        return nullptr;
    }

    const Node* mapElement = document.first_node("map");
    if (!mapElement)
    {
        error = "no <map> element";
        return nullptr;
    }

    auto map = std::make_unique<TmxMap>();
    Reader reader;
    if (!reader.readMap(mapElement, *map))
    {
        error = reader.error;
        return nullptr;
    }
    return map;
}

int parseTmxInt(const char* text)
{
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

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
        if (value > UINT32_MAX)
            return 0;
    }
    if (negative && value != 0)
        return 0;
    return static_cast<std::uint32_t>(value);
}
