#include "assets/TmxMap.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Keeps the text alive and writable while the reader parses it in place.
std::unique_ptr<TmxMap> parse(std::string text, std::string* errorOut = nullptr)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    std::string error;
    std::unique_ptr<TmxMap> map = parseTmx(buffer.data(), error);
    if (errorOut)
        *errorOut = error;
    else
        EXPECT_EQ(error, "");
    return map;
}

const std::string smallMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="2" height="1" tilewidth="32" tileheight="16">
 <tileset firstgid="1" name="ground" tilewidth="32" tileheight="16">
  <image source="ground.png" width="64" height="16"/>
 </tileset>
 <layer id="1" name="Background" width="2" height="1">
  <data encoding="csv">
1,2
</data>
 </layer>
 <objectgroup id="2" name="Objects">
  <object id="1" name="P0" type="Player" x="10" y="20" width="64" height="64">
   <properties>
    <property name="Texture" value="Player/black.png"/>
    <property name="PlayerID" type="int" value="0"/>
   </properties>
  </object>
 </objectgroup>
</map>
)";

} // namespace

TEST(TmxReaderTest, ReadsTheMapTilesetsLayersAndObjects)
{
    auto map = parse(smallMap);
    ASSERT_TRUE(map);

    EXPECT_EQ(map->width, 2);
    EXPECT_EQ(map->height, 1);
    EXPECT_EQ(map->tileWidth, 32);
    EXPECT_EQ(map->tileHeight, 16);
    ASSERT_EQ(map->tilesets.size(), 1u);
    const TmxTileset& tileset = map->tilesets[0];
    EXPECT_EQ(tileset.firstGid, 1);
    EXPECT_EQ(tileset.name, "ground");
    EXPECT_EQ(tileset.tileWidth, 32);
    EXPECT_EQ(tileset.tileHeight, 16);
    EXPECT_EQ(tileset.imageSource, "ground.png");
    ASSERT_EQ(map->layers.size(), 1u);
    EXPECT_EQ(map->layers[0].name, "Background");
    EXPECT_EQ(map->layers[0].data, (std::vector<std::uint32_t>{1, 2}));
    ASSERT_EQ(map->objectGroups.size(), 1u);
    ASSERT_EQ(map->objectGroups[0].objects.size(), 1u);
    const TmxObject& object = map->objectGroups[0].objects[0];
    EXPECT_EQ(object.name, "P0");
    EXPECT_EQ(object.type, "Player");
    EXPECT_EQ(object.x, 10);
    EXPECT_EQ(object.y, 20);
    EXPECT_EQ(object.width, 64);
    EXPECT_EQ(object.height, 64);
    ASSERT_EQ(object.properties.size(), 2u);
    EXPECT_EQ(object.properties[0].name, "Texture");
    EXPECT_EQ(object.properties[0].value, "Player/black.png");
    EXPECT_EQ(object.properties[1].name, "PlayerID");
    EXPECT_EQ(object.properties[1].value, "0");
}

TEST(TmxReaderTest, AByteOrderMarkIsSkipped)
{
    auto plain = parse(smallMap);
    auto marked = parse("\xEF\xBB\xBF" + smallMap);
    ASSERT_TRUE(plain);
    ASSERT_TRUE(marked);

    EXPECT_EQ(marked->width, plain->width);
    EXPECT_EQ(marked->tilesets[0].name, plain->tilesets[0].name);
    EXPECT_EQ(marked->layers[0].data, plain->layers[0].data);
    EXPECT_EQ(marked->objectGroups[0].objects[0].name, plain->objectGroups[0].objects[0].name);
}

TEST(TmxReaderTest, CsvIdsSplitAtAnyRunOfSeparatorsSoEmptyFieldsVanish)
{
    auto map = parse("<map width='4' height='1' tilewidth='8' tileheight='8'>"
                     "<layer name='L' width='4' height='1'><data>1, 2,\n3,,4</data></layer>"
                     "<layer name='M' width='3' height='1'><data>\r\n\t5 ,\t6\r\n,7,\n</data></layer></map>");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->layers[0].data, (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(map->layers[1].data, (std::vector<std::uint32_t>{5, 6, 7}));
}

TEST(TmxReaderTest, EachKindIsCollectedInDocumentOrderWhateverTheInterleaving)
{
    auto map = parse("<map width='1' height='1' tilewidth='8' tileheight='8'>"
                     "<objectgroup name='G1'/>"
                     "<tileset firstgid='1' name='T1' tilewidth='8' tileheight='8'><image source='a.png'/></tileset>"
                     "<layer name='L1' width='1' height='1'><data>1</data></layer>"
                     "<objectgroup name='G2'/>"
                     "<tileset firstgid='9' name='T2' tilewidth='8' tileheight='8'><image source='b.png'/></tileset>"
                     "<layer name='L2' width='1' height='1'><data>9</data></layer>"
                     "</map>");
    ASSERT_TRUE(map);
    ASSERT_EQ(map->tilesets.size(), 2u);
    EXPECT_EQ(map->tilesets[0].name, "T1");
    EXPECT_EQ(map->tilesets[1].name, "T2");
    ASSERT_EQ(map->layers.size(), 2u);
    EXPECT_EQ(map->layers[0].name, "L1");
    EXPECT_EQ(map->layers[1].name, "L2");
    ASSERT_EQ(map->objectGroups.size(), 2u);
    EXPECT_EQ(map->objectGroups[0].name, "G1");
    EXPECT_EQ(map->objectGroups[1].name, "G2");
}

TEST(TmxReaderTest, OptionalAttributesTakeTheirDefaults)
{
    auto map = parse("<map width='1' height='1' tilewidth='8' tileheight='8'>"
                     "<objectgroup name='Shown'><object x='1' y='2'/></objectgroup>"
                     "<objectgroup name='Hidden' visible='0'><object x='3' y='4' type='Spawner'/></objectgroup>"
                     "</map>");
    ASSERT_TRUE(map);
    const TmxObjectGroup& shown = map->objectGroups[0];
    EXPECT_TRUE(shown.visible);
    const TmxObject& bare = shown.objects[0];
    EXPECT_EQ(bare.name, "");
    EXPECT_EQ(bare.type, "");
    EXPECT_EQ(bare.gid, 0);
    EXPECT_EQ(bare.width, 0);
    EXPECT_EQ(bare.height, 0);
    EXPECT_TRUE(bare.properties.empty());
    // A hidden group keeps its objects: map loading still builds them.
    EXPECT_FALSE(map->objectGroups[1].visible);
    ASSERT_EQ(map->objectGroups[1].objects.size(), 1u);
    EXPECT_EQ(map->objectGroups[1].objects[0].type, "Spawner");
}

TEST(TmxReaderTest, NumbersReadAsAtoiReadsThem)
{
    auto map = parse("<map width=' 7' height='+3' tilewidth='32px' tileheight='16abc'>"
                     "<objectgroup name='G'>"
                     "<object x='12.75' y='-3.9' width='99999999999' height='-99999999999' gid='5'/>"
                     "</objectgroup></map>");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->width, 7);
    EXPECT_EQ(map->height, 3);
    EXPECT_EQ(map->tileWidth, 32);
    EXPECT_EQ(map->tileHeight, 16);
    const TmxObject& object = map->objectGroups[0].objects[0];
    EXPECT_EQ(object.x, 12);
    EXPECT_EQ(object.y, -3);
    EXPECT_EQ(object.gid, 5);
    // Beyond int: saturated rather than undefined.
    EXPECT_EQ(object.width, 2147483647);
    EXPECT_EQ(object.height, -2147483647 - 1);
}

TEST(TmxReaderTest, TileIdsKeepTheirFlipFlagsAsUnsigned32BitNumbers)
{
    struct Case
    {
        const char* text;
        std::uint32_t id;
    };
    const Case cases[] = {
        {"7", 7},
        {"+7", 7},
        {"7x", 7},
        {"x", 0},
        {"2147483649", 0x80000001u},
        {"3221225474", 0xC0000002u},
        {"4294967295", 0xFFFFFFFFu},
        // Neither can name a tile: read as an empty cell.
        {"4294967296", 0},
        {"-5", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseTmxTileId(c.text), c.id) << c.text;
}

TEST(TmxReaderTest, TheTypeComesFromClassWhenTypeIsAbsent)
{
    auto map = parse("<map width='1' height='1' tilewidth='8' tileheight='8'><objectgroup name='G'>"
                     "<object class='Blocker' x='0' y='0'/>"
                     "<object type='Spawner' class='Blocker' x='0' y='0'/>"
                     "</objectgroup></map>");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->objectGroups[0].objects[0].type, "Blocker");
    EXPECT_EQ(map->objectGroups[0].objects[1].type, "Spawner");
}

TEST(TmxReaderTest, AMalformedDocumentIsRejectedWithItsProblem)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "no <map> element"},
        {"  map", "XML error: expected < at offset 2"},
        {"<map width='1'>", "XML error: unexpected end of data at offset 15"},
        // Offsets count the file's bytes, the byte order mark included.
        {"\xEF\xBB\xBF<map width='1'", "XML error: expected > at offset 17"},
        {"<level/>", "no <map> element"},
        {"<map width='2' height='1' tilewidth='8'/>", "<map> has no \"tileheight\" attribute"},
        {"<map width='2' height='1' tilewidth='0' tileheight='8'/>",
         "<map> has a tile size of 0 x 8; tiles need at least one pixel"},
        {"<map width='2' height='1' tilewidth='8' tileheight='-32'/>",
         "<map> has a tile size of 8 x -32; tiles need at least one pixel"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_EQ(parse(c.text, &error), nullptr) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(TmxReaderTest, CellsOfAllLayersUpToTheLimitAreRead)
{
    std::string ids;
    for (int i = 0; i < 500000; ++i)
        ids += "0,";
    std::string layer = "<data>" + ids + "</data></layer>";
    auto map = parse("<map width='1000' height='500' tilewidth='8' tileheight='8'>"
                     "<layer name='A' width='1000' height='500'>" + layer +
                     "<layer name='B' width='1000' height='500'>" + layer + "</map>");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->layers[1].data.size(), 500000u);

    // The cells of all layers count together: one more cell is too many.
    std::string error;
    EXPECT_EQ(parse("<map width='1000' height='500' tilewidth='8' tileheight='8'>"
                    "<layer name='A' width='1000' height='500'>" + layer +
                    "<layer name='B' width='1000' height='500'>" + layer +
                    "<layer name='C' width='1' height='1'><data>0</data></layer></map>",
                    &error),
              nullptr);
    EXPECT_EQ(error, "the layers hold more than 1000000 cells (<layer> \"C\" is 1 x 1)");
}

// The XML parser skips a document type declaration whole, brackets and all,
// then parses what follows by recursion: end tags hidden in the declaration
// must not pay for the nesting after it.
TEST(TmxReaderTest, NestingBehindADocumentTypeIsStillTooDeep)
{
    const int depth = 50000;
    std::string closers;
    for (int i = 0; i < depth; ++i)
        closers += "</x>";
    std::string nesting;
    for (int i = 0; i < depth; ++i)
        nesting += "<a>";
    for (const std::string& declaration :
         {"<!DOCTYPE map [ <!ENTITY e '" + closers + "'> ]>", "<!DOCTYPE map [ [" + closers + "] ]>",
          "<!DOCTYPE\tmap [" + closers + "]>"})
    {
        std::string text = declaration + "<map width='1' height='1' tilewidth='8' tileheight='8'>" + nesting;
        std::string error;
        EXPECT_EQ(parse(text, &error), nullptr) << declaration.substr(0, 20);
        EXPECT_EQ(error, "elements nested more than 1000 levels deep") << declaration.substr(0, 20);
    }

    // End tags before any element stop the parser all the same, so they buy no depth either.
    std::string error;
    EXPECT_EQ(parse(closers + "<map width='1' height='1' tilewidth='8' tileheight='8'>" + nesting, &error),
              nullptr);
    EXPECT_EQ(error, "elements nested more than 1000 levels deep");

    // An ordinary declaration changes nothing.
    auto map = parse("<!DOCTYPE map [ <!ENTITY e 'x'> ]><map width='1' height='1' tilewidth='8' tileheight='8'/>");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->width, 1);
}

TEST(TmxReaderTest, AMissingPartOrAWrongIdCountIsRejectedWithItsProblem)
{
    struct Case
    {
        const char* insideMap;
        const char* error;
    };
    const Case cases[] = {
        {"<tileset firstgid='1' name='T' tilewidth='8' tileheight='8'/>", "<tileset> \"T\" has no <image> element"},
        {"<tileset name='T' tilewidth='8' tileheight='8'><image source='a.png'/></tileset>",
         "<tileset> has no \"firstgid\" attribute"},
        {"<tileset firstgid='1' name='T' tilewidth='8' tileheight='8'><image/></tileset>",
         "<image> has no \"source\" attribute"},
        {"<layer name='L' width='2' height='1'/>", "<layer> \"L\" has no <data> element"},
        {"<layer name='L' width='2'><data>1,1</data></layer>", "<layer> has no \"height\" attribute"},
        {"<layer name='L' width='2' height='1'><data>1</data></layer>",
         "<layer> \"L\" has 1 tile ids, expected 2 (2 x 1)"},
        {"<layer name='L' width='2' height='1'><data>1,2,3</data></layer>",
         "<layer> \"L\" has 3 tile ids, expected 2 (2 x 1)"},
        {"<layer name='L' width='65536' height='65536'><data>1,2</data></layer>",
         "the layers hold more than 1000000 cells (<layer> \"L\" is 65536 x 65536)"},
        {"<layer name='L' width='1000' height='1001'><data>1,2</data></layer>",
         "the layers hold more than 1000000 cells (<layer> \"L\" is 1000 x 1001)"},
        {"<tileset firstgid='1' name='T' tilewidth='0' tileheight='8'><image source='a.png'/></tileset>",
         "<tileset> \"T\" has a tile size of 0 x 8; tiles need at least one pixel"},
        {"<layer name='L' width='-2' height='-1'><data>1,2</data></layer>", "<layer> \"L\" has a negative size"},
        {"<objectgroup/>", "<objectgroup> has no \"name\" attribute"},
        {"<objectgroup name='G'><object x='1'/></objectgroup>", "<object> has no \"y\" attribute"},
        {"<objectgroup name='G'><object x='1' y='1'><properties><property name='Mass'/></properties></object>"
         "</objectgroup>",
         "<property> has no \"value\" attribute"},
    };
    for (const Case& c : cases)
    {
        std::string text =
            std::string("<map width='2' height='1' tilewidth='8' tileheight='8'>") + c.insideMap + "</map>";
        std::string error;
        EXPECT_EQ(parse(text, &error), nullptr) << text;
        EXPECT_EQ(error, c.error) << text;
    }
}
