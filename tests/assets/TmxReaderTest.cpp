/*
 * Tests the reading of XML tile maps into a TmxMap, both what a good document yields and which
 * message a refused one gives. Texts are mostly built in the test and passed through parse(),
 * which copies them into a writable buffer for parseTmx. Tests that involve tileset or template
 * files write them to a temporary folder and call the parseTmx overload that takes a directory. A
 * refusal is a null map together with an error text, and these texts are compared to the letter,
 * so a reworded message must be changed here too. The last test compares saved variants of one
 * shipped map with that map.
 */
#include "assets/TmxMap.hpp"

#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// Keeps the text alive and writable while the reader parses it in place.
std::unique_ptr<TmxMap> parse(std::string text, std::string* errorOut = nullptr)
{
    // The buffer is gone when this function returns, while the tests go on reading the map. A
    // TmxMap must therefore own its strings and not point into the parsed text.
    std::vector<char> buffer(text.begin(), text.end());
    // The reader receives a bare pointer without a length, so the closing zero is what marks the
    // end of the text.
    buffer.push_back('\0');
    std::string error;
    std::unique_ptr<TmxMap> map = parseTmx(buffer.data(), error);
    // A test that expects a refusal passes errorOut and judges the message itself. Otherwise the
    // message is checked here, so that a failed reading shows its reason beside the test's own
    // failure.
    if (errorOut)
        *errorOut = error;
    else
        EXPECT_EQ(error, "");
    return map;
}

std::string readFile(const std::string& path)
{
    // Binary mode keeps line endings and other bytes as they are in the file. A file that cannot
    // be opened yields an empty string here, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Width and height differ for the map as well as for its tiles, so a reader that swapped them
// would be caught. The two ids match the 2 x 1 layer, and the line breaks around them must not
// count as cells.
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
    // The sizes are asserted and not just expected, since indexing an empty vector in the next
    // line would be undefined behaviour.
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
    // Properties keep the order of the document, and their values stay text even where a type is
    // given: PlayerID is declared int but is read as "0".
    ASSERT_EQ(object.properties.size(), 2u);
    EXPECT_EQ(object.properties[0].name, "Texture");
    EXPECT_EQ(object.properties[0].value, "Player/black.png");
    EXPECT_EQ(object.properties[1].name, "PlayerID");
    EXPECT_EQ(object.properties[1].value, "0");
}

TEST(TmxReaderTest, AByteOrderMarkIsSkipped)
{
    auto plain = parse(smallMap);
    // These three bytes are the UTF-8 byte order mark, which some editors put in front of a text.
    // The marked text has to give the same map as the plain one, so the results are compared with
    // each other.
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
    // A layer without an encoding attribute and without tile elements is read as csv. In the first
    // layer "3,,4" gives two ids, not three with a zero between them; otherwise the count would be
    // 5 for 4 cells and the map would be refused. The second layer mixes tabs, carriage returns
    // and commas at its start and end too.
    auto map = parse("<map width='4' height='1' tilewidth='8' tileheight='8'>"
                     "<layer name='L' width='4' height='1'><data>1, 2,\n3,,4</data></layer>"
                     "<layer name='M' width='3' height='1'><data>\r\n\t5 ,\t6\r\n,7,\n</data></layer></map>");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->layers[0].data, (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(map->layers[1].data, (std::vector<std::uint32_t>{5, 6, 7}));
}

TEST(TmxReaderTest, EachKindIsCollectedInDocumentOrderWhateverTheInterleaving)
{
    // Two of each kind are mixed, with an object group ahead of the first tileset. The order
    // within one kind must survive, because it decides for instance which layer comes after which,
    // but the order between kinds is not kept by the three separate lists.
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
    // Position is the part an object has to state. Name, type, size, gid and properties may be
    // missing, and a group counts as visible unless it says otherwise.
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
    // As with atoi, leading blanks and a sign are accepted and reading stops at the first
    // character that is no digit. So "32px" is 32, and "-3.9" is -3, cut towards zero and not
    // rounded down to -4.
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
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest int cannot be
    // written as a negated int literal.
    EXPECT_EQ(object.height, -2147483647 - 1);
}

TEST(TmxReaderTest, TileIdsKeepTheirFlipFlagsAsUnsigned32BitNumbers)
{
    struct Case
    {
        const char* text;
        std::uint32_t id;
    };
    // The highest bits of an id say how the tile is flipped, so ids use the full unsigned range.
    // 2147483649 is 2^31 + 1, tile 1 with the top bit set, and 3221225474 is 0xC0000000 + 2, tile
    // 2 with the two top bits set. Saturating at the largest int, as the other numbers do, would
    // destroy both the flags and the tile number.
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
    // The first object has just a class, which then serves as its type. The second has both, and
    // there type wins.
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
    // The offsets can be counted by hand. "<map width='1'>" is 15 bytes long, so the data ends at
    // offset 15. Without its closing bracket it is 14 bytes, and the three bytes of the mark in
    // front make 17. Tile sizes of zero and below are refused in either direction, with both
    // numbers in the message.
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
    // Each case checks two things: that no map is returned, and that the message is exactly the
    // expected one.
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
    // The list ends in a comma, which adds no cell, so this is exactly 500000 ids.
    for (int i = 0; i < 500000; ++i)
        ids += "0,";
    // This part closes the layer but does not open it, so the same long text can follow opening
    // tags with different names and sizes.
    std::string layer = "<data>" + ids + "</data></layer>";
    auto map = parse("<map width='1000' height='500' tilewidth='8' tileheight='8'>"
                     "<layer name='A' width='1000' height='500'>" + layer +
                     "<layer name='B' width='1000' height='500'>" + layer + "</map>");
    // Two layers of 1000 x 500 make exactly 1000000 cells, which is the limit and still allowed.
    // The third layer below adds a single cell, and the message names that layer as the one that
    // went over.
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

TEST(TmxReaderTest, LayersUpToTheLimitAreReadAndOneMoreIsTooMany)
{
    std::string layers;
    // 9999 layers here and the one called Last make 10000, the highest number allowed. Each has
    // one cell, so the limit on cells is far away and cannot be the reason for the refusal below.
    for (int i = 0; i < 9999; ++i)
        layers += "<layer name='L' width='1' height='1'><data>0</data></layer>";
    const std::string start = "<map width='1' height='1' tilewidth='8' tileheight='8'>";
    const std::string last = "<layer name='Last' width='1' height='1'><data>0</data></layer>";
    auto map = parse(start + layers + last + "</map>");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->layers.size(), 10000u);

    // Layers inside a group count as any other.
    std::string error;
    EXPECT_EQ(parse(start + layers + last + "<group>" + last + "</group></map>", &error), nullptr);
    EXPECT_EQ(error, "the map has more than 10000 tile layers");
}

// The XML parser skips a document type declaration whole, brackets and all,
// then parses what follows by recursion: end tags hidden in the declaration
// must not pay for the nesting after it.
TEST(TmxReaderTest, NestingBehindADocumentTypeIsStillTooDeep)
{
    // Fifty times the 1000 levels allowed. If the hidden end tags were taken off the depth, 50000
    // of them would cancel the 50000 start tags and the nesting would pass unnoticed.
    const int depth = 50000;
    std::string closers;
    for (int i = 0; i < depth; ++i)
        closers += "</x>";
    std::string nesting;
    for (int i = 0; i < depth; ++i)
        nesting += "<a>";
    // The end tags sit once in a quoted entity value, once in a nested pair of brackets and once
    // behind a declaration that has a tab where a blank is usual. A check that recognises just one
    // way of writing the declaration would miss the others.
    for (const std::string& declaration :
         {"<!DOCTYPE map [ <!ENTITY e '" + closers + "'> ]>", "<!DOCTYPE map [ [" + closers + "] ]>",
          "<!DOCTYPE\tmap [" + closers + "]>"})
    {
        std::string text = declaration + "<map width='1' height='1' tilewidth='8' tileheight='8'>" + nesting;
        std::string error;
        // Shortened because each declaration holds over 200000 characters, which would drown the
        // failure message.
        EXPECT_EQ(parse(text, &error), nullptr) << declaration.substr(0, 20);
        // The elements are also left open at the end of the text, yet the message is about depth.
        // The nesting must thus be measured before the parser gets as far as the end of the data.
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
    // Each entry is the inside of a map and has one fault. The layer of 65536 x 65536 has 2^32
    // cells, which becomes 0 when multiplied in 32 bits, so the product needs a wider type to be
    // caught. The layer of -2 x -1 has a product of 2 that even matches its two ids, so the sign
    // needs a check of its own. Oversized layers are refused for their size although their number
    // of ids is wrong as well.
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
        // The map around each case is valid by itself, so the refusal comes from the inserted
        // part.
        std::string text =
            std::string("<map width='2' height='1' tilewidth='8' tileheight='8'>") + c.insideMap + "</map>";
        std::string error;
        EXPECT_EQ(parse(text, &error), nullptr) << text;
        EXPECT_EQ(error, c.error) << text;
    }
}

namespace
{

// A 3 x 2 layer in the given <data> element.
std::string mapWithData(const std::string& data)
{
    // Six cells to fill, which is why the messages in the tests below speak of 6 ids and of 3 x 2.
    return "<map width='3' height='2' tilewidth='8' tileheight='8'><layer name='L' width='3' height='2'>" + data +
           "</layer></map>";
}

// 1, 0, 70, 5 flipped horizontally, 3, 65 as 32-bit little-endian numbers.
const std::vector<std::uint32_t> encodedIds = {1, 0, 70, 0x80000005u, 3, 65};

} // namespace

TEST(TmxReaderTest, EveryEncodingTheEditorWritesGivesTheSameIds)
{
    struct Case
    {
        const char* name;
        std::string data;
    };
    // The flipped tile is 2147483653 in decimal, which is 2^31 + 5. In the xml form a tile without
    // a gid is an empty cell, id 0. The first base64 case has blanks and line breaks around its
    // data, which must be skipped. The last two cases split the ids over two compressed streams,
    // so decoding may not stop at the end of the first.
    const Case cases[] = {
        {"csv", "<data encoding='csv'>1,0,70,\n2147483653,3,65</data>"},
        {"xml", "<data><tile gid='1'/><tile/><tile gid='70'/><tile gid='2147483653'/><tile gid='3'/>"
                "<tile gid='65'/></data>"},
        {"base64", "<data encoding='base64'>\n   AQAAAAAAAABGAAAABQAAgAMAAABBAAAA\n  </data>"},
        {"zlib", "<data encoding='base64' compression='zlib'>eJxjZIAANyBmZWBoYAbSjkAMAApoARE=</data>"},
        {"gzip", "<data encoding='base64' compression='gzip'>H4sIAAAAAAACA2NkgAA3IGZlYGhgBtKOQAwA/X/aDBgAAAA=</data>"},
        {"zstd", "<data encoding='base64' compression='zstd'>KLUv/QRYwQAAAQAAAAAAAABGAAAABQAAgAMAAABBAAAAN/dCrg==</data>"},
        // Streams one after the other, as zstd's frames may be.
        {"zlib in two streams", "<data encoding='base64' compression='zlib'>eJxjZIAANyAGAAEwAEh4nGNlYGhgZmBgcARiAAXkAMo="
                                "</data>"},
        {"gzip in two members", "<data encoding='base64' compression='gzip'>"
                                "H4sIAAAAAAACA2NkgAA3IAYA4Y0PXgwAAAAfiwgAAAAAAAIDY2VgaGBmYGBwBGIAi4kEKAwAAAA=</data>"},
    };
    for (const Case& c : cases)
    {
        auto map = parse(mapWithData(c.data));
        ASSERT_TRUE(map) << c.name;
        // One list of ids serves for every form, so a mistake in byte order or in the flip bit
        // shows up in whichever form has it.
        EXPECT_EQ(map->layers[0].data, encodedIds) << c.name;
    }
}

TEST(TmxReaderTest, EncodedDataThatDoesNotDecodeIsRejectedWithWhatIsWrong)
{
    struct Case
    {
        std::string data;
        const char* error;
    };
    // The invalid base64 cases are a character outside the alphabet, a length that leaves one
    // character over, and padding in the middle. 25 bytes are six ids of four bytes and one byte
    // more, reported as a broken id, while whole extra ids are reported as too many, also after
    // unpacking. Data that stops early is told apart from data that is corrupt, and an unsupported
    // compression or encoding is named in the message.
    const Case cases[] = {
        {"<data encoding='base64'>AQAA*AAA</data>", "<layer> \"L\" has base64 data that is not valid"},
        {"<data encoding='base64'>AQAAA</data>", "<layer> \"L\" has base64 data that is not valid"},
        {"<data encoding='base64'>AQ==AA</data>", "<layer> \"L\" has base64 data that is not valid"},
        {"<data encoding='base64'>AQAAAAAAAABGAAAABQAAgAMAAABBAAAAAQ==</data>",
         "<layer> \"L\" has 25 bytes of tile data, which is not a whole number of ids"},
        {"<data encoding='base64'>AQAAAAAAAABGAAAABQAAgAMAAABBAAAACQAAAA==</data>",
         "<layer> \"L\" has more than 6 tile ids"},
        {"<data encoding='base64'>AQAAAAAAAABGAAAABQAAgA==</data>", "<layer> \"L\" has 4 tile ids, expected 6 (3 x 2)"},
        {"<data encoding='base64' compression='zlib'>eJxjZIAANyBmZWBoYAbSjkDMCcQADtABGg==</data>",
         "<layer> \"L\" has more than 6 tile ids"},
        {"<data encoding='base64' compression='zlib'>bm90IHpsaWIgYXQgYWxsIQ==</data>",
         "<layer> \"L\" has corrupt zlib data"},
        {"<data encoding='base64' compression='gzip'>eJxjZIAANyBmZWBoYAbSjkAMAApoARE=</data>",
         "<layer> \"L\" has corrupt gzip data"},
        {"<data encoding='base64' compression='gzip'>H4sIAAAAAAACA2NkgAA3IGZlYGhgBtKOQAwA/X8=</data>",
         "<layer> \"L\" has gzip data that ends too early"},
        {"<data encoding='base64' compression='zstd'>KLUv/QRYwQAAAQAAAAAAAABGAAAABQAAgAMAAABBAAAA</data>",
         "<layer> \"L\" has zstd data that ends too early"},
        // What follows a stream must be another stream.
        {"<data encoding='base64' compression='zlib'>eJxjZIAANyBmZWBoYAbSjkAMAApoARFqdW5r</data>",
         "<layer> \"L\" has corrupt zlib data"},
        {"<data encoding='base64' compression='gzip'>H4sIAAAAAAACA2NkgAA3IGZlYGhgBtKOQAwA/X/aDBgAAABqdW5r</data>",
         "<layer> \"L\" has corrupt gzip data"},
        {"<data encoding='base64' compression='zstd'>KLUv/QRYwQAAAQAAAAAAAABGAAAABQAAgAMAAABBAAAAN/dCrmp1bms=</data>",
         "<layer> \"L\" has corrupt zstd data"},
        {"<data encoding='base64' compression='zstd'>bm90IHpsaWIgYXQgYWxsIQ==</data>",
         "<layer> \"L\" has corrupt zstd data"},
        {"<data encoding='base64' compression='zstd'></data>", "<layer> \"L\" has zstd data that ends too early"},
        {"<data encoding='base64' compression='lzma'>AAAA</data>",
         "<layer> \"L\" uses the compression \"lzma\", which is not supported (only zlib, gzip and zstd are)"},
        {"<data encoding='hex'>01</data>",
         "<layer> \"L\" uses the encoding \"hex\", which is not supported (only csv and base64 are)"},
    };
    // The data is printed with each failure, because several cases share one message and would
    // otherwise look alike.
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_EQ(parse(mapWithData(c.data), &error), nullptr) << c.data;
        EXPECT_EQ(error, c.error) << c.data;
    }
}

TEST(TmxReaderTest, MapsThatCannotBeDrawnAsTheEditorDrawsThemAreRefusedByName)
{
    struct Case
    {
        const char* attributes;
        const char* error;
    };
    // The infinite map is given the orthogonal orientation, so that its message can only come from
    // the infinite attribute. "up-left" consists of familiar words, but the order is none of the
    // four that are accepted below.
    const Case cases[] = {
        {"orientation='isometric'", "the map's orientation \"isometric\" is not supported (only orthogonal maps are)"},
        {"orientation='staggered'", "the map's orientation \"staggered\" is not supported (only orthogonal maps are)"},
        {"orientation='hexagonal'", "the map's orientation \"hexagonal\" is not supported (only orthogonal maps are)"},
        {"orientation='orthogonal' infinite='1'", "infinite maps are not supported (the map needs a fixed size)"},
        {"renderorder='up-left'", "the map's render order \"up-left\" is not supported"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        // Size and tile size are valid in each text, which leaves the tested attribute as the one
        // reason for a refusal.
        std::string text = std::string("<map ") + c.attributes + " width='1' height='1' tilewidth='8' tileheight='8'/>";
        EXPECT_EQ(parse(text, &error), nullptr) << text;
        EXPECT_EQ(error, c.error) << text;
    }

    // Every render order only changes which overlapping tile lies on top.
    struct Order
    {
        const char* attributes;
        TmxRenderOrder order;
    };
    // A map that names no order is drawn right-down. Spelling out the ordinary values, orthogonal
    // and not infinite, has to be accepted as well.
    const Order orders[] = {
        {"", TmxRenderOrder::RightDown},
        {"orientation='orthogonal' infinite='0' renderorder='right-down'", TmxRenderOrder::RightDown},
        {"renderorder='right-up'", TmxRenderOrder::RightUp},
        {"renderorder='left-down'", TmxRenderOrder::LeftDown},
        {"renderorder='left-up'", TmxRenderOrder::LeftUp},
    };
    for (const Order& o : orders)
    {
        auto map = parse(std::string("<map ") + o.attributes + " width='1' height='1' tilewidth='8' tileheight='8'/>");
        ASSERT_TRUE(map) << o.attributes;
        EXPECT_EQ(map->renderOrder, o.order) << o.attributes;
    }
}

TEST(TmxReaderTest, GroupLayersAreReadInPlaceWithTheirVisibilityOpacityAndOffsetCombined)
{
    // The groups are nested two deep. The blanks between the elements and the image layer must add
    // nothing to the lists.
    auto map = parse("<map width='1' height='1' tilewidth='8' tileheight='8'>"
                     "<layer name='A' width='1' height='1' opacity='0.5' offsetx='3'><data>1</data></layer>"
                     "<group name='Outer' opacity='0.5' offsetx='10' offsety='-4'>"
                     " <objectgroup name='G1' offsetx='1'/>"
                     " <layer name='B' width='1' height='1' offsety='2.5'><data>2</data></layer>"
                     " <group name='Inner' visible='0' opacity='0.4'>"
                     "  <layer name='C' width='1' height='1' opacity='0.5' offsetx='-1'><data>3</data></layer>"
                     " </group>"
                     " <imagelayer name='Picture'/>"
                     "</group>"
                     "<layer name='D' width='1' height='1' visible='0'><data>4</data></layer>"
                     "<objectgroup name='G2'/>"
                     "</map>");
    ASSERT_TRUE(map);

    struct Expected
    {
        const char* name;
        bool visible;
        float opacity;
        float offsetX;
        float offsetY;
    };
    // Going down through the groups, opacities multiply, offsets add up, and one hidden ancestor
    // hides what is inside it. For C this gives 0.5 * 0.4 * 0.5 = 0.1 and an x offset of 10 - 1 =
    // 9, and it is hidden through Inner. For B the y offset is -4 + 2.5 = -1.5. A and D lie
    // outside the groups and keep just their own values.
    const Expected layers[] = {
        {"A", true, 0.5f, 3, 0},
        {"B", true, 0.5f, 10, -1.5f},
        {"C", false, 0.1f, 9, -4},
        {"D", false, 1, 0, 0},
    };
    ASSERT_EQ(map->layers.size(), 4u);
    for (std::size_t i = 0; i < map->layers.size(); ++i)
    {
        const TmxLayer& layer = map->layers[i];
        EXPECT_EQ(layer.name, layers[i].name);
        EXPECT_EQ(layer.visible, layers[i].visible) << layer.name;
        // Compared with a small tolerance, since 0.4 and the products of opacities have no exact
        // float value.
        EXPECT_FLOAT_EQ(layer.opacity, layers[i].opacity) << layer.name;
        EXPECT_FLOAT_EQ(layer.offsetX, layers[i].offsetX) << layer.name;
        EXPECT_FLOAT_EQ(layer.offsetY, layers[i].offsetY) << layer.name;
        // The layers hold the ids 1 to 4 in document order, so i + 1 also proves that a layer in a
        // group keeps its place among the others and its own data.
        EXPECT_EQ(layer.data, (std::vector<std::uint32_t>{static_cast<std::uint32_t>(i + 1)})) << layer.name;
    }
    ASSERT_EQ(map->objectGroups.size(), 2u);
    EXPECT_EQ(map->objectGroups[0].name, "G1");
    // Object groups inherit the offset too: 10 from Outer and 1 of their own. G2 comes after the
    // closed group and must not inherit anything from it.
    EXPECT_FLOAT_EQ(map->objectGroups[0].offsetX, 11);
    EXPECT_FLOAT_EQ(map->objectGroups[0].offsetY, -4);
    EXPECT_EQ(map->objectGroups[1].name, "G2");
    EXPECT_FLOAT_EQ(map->objectGroups[1].offsetX, 0);
}

TEST(TmxReaderTest, ATilesetKeepsItsMarginSpacingAndTileOffset)
{
    // The first tileset has tiles of 16 x 24 in a map of 8 x 8 tiles, so its size cannot have been
    // taken from the map. The second leaves out the margin, the spacing and the tile offset, which
    // then are 0. A tile offset may be negative, unlike the other two.
    auto map = parse("<map width='1' height='1' tilewidth='8' tileheight='8'>"
                     "<tileset firstgid='1' name='T' tilewidth='16' tileheight='24' margin='2' spacing='3'>"
                     "<tileoffset x='4' y='-6'/><image source='t.png'/></tileset>"
                     "<tileset firstgid='9' name='U' tilewidth='8' tileheight='8'><image source='u.png'/></tileset>"
                     "</map>");
    ASSERT_TRUE(map);
    const TmxTileset& spaced = map->tilesets[0];
    EXPECT_EQ(spaced.tileWidth, 16);
    EXPECT_EQ(spaced.tileHeight, 24);
    EXPECT_EQ(spaced.margin, 2);
    EXPECT_EQ(spaced.spacing, 3);
    EXPECT_EQ(spaced.tileOffsetX, 4);
    EXPECT_EQ(spaced.tileOffsetY, -6);
    const TmxTileset& plain = map->tilesets[1];
    EXPECT_EQ(plain.margin, 0);
    EXPECT_EQ(plain.spacing, 0);
    EXPECT_EQ(plain.tileOffsetX, 0);
    EXPECT_EQ(plain.tileOffsetY, 0);
}

TEST(TmxReaderTest, ANegativeMarginOrSpacingIsRefusedByTheTilesetsName)
{
    // -2147483648 is the lowest int. It must be refused by its sign without being negated on the
    // way, since its positive counterpart does not fit an int.
    for (const char* attributes : {"margin='-1'", "spacing='-2147483648'"})
    {
        std::string error;
        EXPECT_EQ(parse(std::string("<map width='1' height='1' tilewidth='8' tileheight='8'>"
                                    "<tileset firstgid='1' name='T' tilewidth='8' tileheight='8' ") +
                            attributes + "><image source='t.png'/></tileset></map>",
                        &error),
                  nullptr);
        // The message states both values, though each case sets just one and the other keeps its
        // default of 0. The first letter, m or s, tells which case is running.
        EXPECT_EQ(error, std::string("<tileset> \"T\" has a margin of ") +
                             (attributes[0] == 'm' ? "-1 and a spacing of 0" : "0 and a spacing of -2147483648") +
                             "; neither may be negative");
    }
}

namespace
{

// The bytes this process has read from files so far.
long long bytesRead()
{
    // Linux lists its counters here as a name and a number on each line. The one named rchar
    // counts the bytes handed out by read calls, whether they came from the disk or from memory,
    // so a file the system has cached is still counted.
    std::ifstream io("/proc/self/io");
    std::string field;
    long long value = 0;
    // Name and number are taken as a pair. Reading stops when the stream ends or cannot be opened,
    // and the result is then -1.
    while (io >> field >> value)
    {
        if (field == "rchar:")
            return value;
    }
    return -1;
}

} // namespace

TEST(TmxReaderTest, ATilesetOrTemplateFileNamedManyTimesIsReadOnce)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.file("sets"));
    // The comment brings each file to just under 1 MiB, the 200 bytes held back leaving room for
    // the real elements. At this size a repeated reading stands out clearly from the other reads
    // of the process.
    const std::string padding = "<!--" + std::string(1024 * 1024 - 200, '-') + "-->";
    folder.write("sets/ground.tsx", "<tileset name='ground' tilewidth='32' tileheight='32'>" + padding +
                                        "<image source='ground.png'/></tileset>");
    folder.write("decor.tx", "<template>" + padding +
                                 "<object type='Decor'><properties><property name='Texture' value='d.png'/>"
                                 "</properties></object></template>");

    // Fifty of each, by three ways of naming the same file.
    const char* const tilesetNames[] = {"sets/ground.tsx", "./sets/ground.tsx", "sets/../sets/ground.tsx"};
    // The folder sets has to exist for the last of these names too, even though decor.tx lies
    // beside it.
    const char* const templateNames[] = {"decor.tx", "./decor.tx", "sets/../decor.tx"};
    std::string text = "<map width='1' height='1' tilewidth='32' tileheight='32'>";
    // The names take turns by i % 3. Ids start 64 apart, so the last tileset begins at 1 + 64 * 49
    // = 3137.
    for (int i = 0; i < 50; ++i)
        text += "<tileset firstgid='" + std::to_string(1 + 64 * i) + "' source='" + tilesetNames[i % 3] + "'/>";
    text += "<objectgroup name='G'>";
    for (int i = 0; i < 50; ++i)
        text += "<object template='" + std::string(templateNames[i % 3]) + "' x='" + std::to_string(i) + "' y='0'/>";
    text += "</objectgroup></map>";
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');

    // The counter covers the whole process since its start, so only the difference counts. It is
    // taken directly around the call, after the files and the text have been prepared.
    const long long before = bytesRead();
    std::string error;
    auto map = parseTmx(buffer.data(), folder.path + "/", error);
    const long long read = bytesRead() - before;
    ASSERT_TRUE(map) << error;
    // Two files read once come to about 2 MiB. Reading once for each of the three spellings would
    // be about 6 MiB, and reading for each mention about 100 MiB.
    EXPECT_LT(read, 3 * 1024 * 1024) << "read " << read << " bytes for two files of 1 MiB";

    ASSERT_EQ(map->tilesets.size(), 50u);
    // Sharing the file must not share the first id, which belongs to the map's own element.
    // Likewise each object below keeps its own x although the template is common to them.
    EXPECT_EQ(map->tilesets[49].firstGid, 1 + 64 * 49);
    EXPECT_EQ(map->tilesets[49].name, "ground");
    // Entry 49 was named "./sets/ground.tsx", since 49 % 3 is 1, yet its image path has no "./" in
    // front. Different spellings of a file lead to one and the same image path.
    EXPECT_EQ(map->tilesets[49].imageSource, "sets/ground.png");
    const auto& objects = map->objectGroups[0].objects;
    ASSERT_EQ(objects.size(), 50u);
    EXPECT_EQ(objects[49].type, "Decor");
    EXPECT_EQ(objects[49].x, 49);
    ASSERT_EQ(objects[49].properties.size(), 1u);
    EXPECT_EQ(objects[49].properties[0].value, "d.png");
}

TEST(TmxReaderTest, TilesetFilesAreFoundNextToTheMapAndTheirImagesNextToThemselves)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.file("sets"));
    // The tileset file starts with a byte order mark and has Windows line endings, so files beside
    // the map must be read as leniently as the map itself.
    folder.write("sets/ground.tsx", "\xEF\xBB\xBF<?xml version='1.0'?>\r\n"
                                    "<tileset name='ground' tilewidth='32' tileheight='32' spacing='1'>\r\n"
                                    " <image source='../images/ground.png'/>\r\n</tileset>\r\n");
    folder.write("broken.tsx", "<tileset name='broken' tilewidth='32'/>");
    folder.write("empty.tsx", "<tilesets/>");
    // The slash at the end belongs to the argument: the same form of directory is passed in the
    // other tests that use files.
    const std::string directory = folder.path + "/";

    std::string text = "<map width='1' height='1' tilewidth='32' tileheight='32'>"
                       "<tileset firstgid='1' source='sets/ground.tsx'/>"
                       "<tileset firstgid='50' name='inline' tilewidth='32' tileheight='32'><image source='a.png'/>"
                       "</tileset></map>";
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    std::string error;
    auto map = parseTmx(buffer.data(), directory, error);
    ASSERT_TRUE(map) << error;
    ASSERT_EQ(map->tilesets.size(), 2u);
    EXPECT_EQ(map->tilesets[0].firstGid, 1);
    EXPECT_EQ(map->tilesets[0].name, "ground");
    EXPECT_EQ(map->tilesets[0].tileWidth, 32);
    EXPECT_EQ(map->tilesets[0].spacing, 1);
    // An image is named relative to the tileset file, so the file's folder is put in front to make
    // the path relative to the map. The "sets/.." is left in the path and not shortened. The
    // inline tileset has no file of its own, and its image stays as written.
    EXPECT_EQ(map->tilesets[0].imageSource, "sets/../images/ground.png");
    EXPECT_EQ(map->tilesets[1].imageSource, "a.png");

    struct Case
    {
        const char* source;
        const char* error;
    };
    // The three stages of failure are a file that cannot be opened, a tileset that lacks an
    // attribute, and a file without a tileset. The message names the file as the map spells it,
    // without the folder in front.
    const Case cases[] = {
        {"missing.tsx", "tileset file \"missing.tsx\" cannot be read: No such file or directory"},
        {"broken.tsx", "tileset file \"broken.tsx\": <tileset> has no \"tileheight\" attribute"},
        {"empty.tsx", "tileset file \"empty.tsx\": no <tileset> element"},
    };
    for (const Case& c : cases)
    {
        std::string refusing = std::string("<map width='1' height='1' tilewidth='32' tileheight='32'>") +
                               "<tileset firstgid='1' source='" + c.source + "'/></map>";
        // Each case needs a fresh copy, because the reader works within the buffer it is given.
        std::vector<char> copy(refusing.begin(), refusing.end());
        copy.push_back('\0');
        EXPECT_EQ(parseTmx(copy.data(), directory, error), nullptr) << c.source;
        // The error variable is shared by the cases, so this also shows that a call replaces the
        // earlier message and does not add to it.
        EXPECT_EQ(error, c.error);
    }
}

TEST(TmxReaderTest, AnObjectTakesItsTemplateAndOverridesWhatItSetsItself)
{
    TempFolder folder;
    // The template refers to ignored.tsx, which is not written to the folder. Reading still
    // succeeds, so a template's tileset element must not be followed.
    folder.write("player.tx", "<?xml version='1.0'?>\n<template>\n"
                              " <tileset firstgid='1' source='ignored.tsx'/>\n"
                              " <object name='Hero' type='Player' width='64' height='48'>\n"
                              "  <properties>\n"
                              "   <property name='PlayerID' type='int' value='0'/>\n"
                              "   <property name='Texture' value='Player/black.png'/>\n"
                              "  </properties>\n </object>\n</template>\n");
    folder.write("no-object.tx", "<template/>");
    folder.write("not-a-template.tx", "<object name='x'/>");

    // The first object gives just its place and takes the rest from the template. The second sets
    // a name, a height and properties of its own. The third sets a class, although the template
    // has a type.
    std::string text = "<map width='1' height='1' tilewidth='32' tileheight='32'><objectgroup name='G'>"
                       "<object id='1' template='player.tx' x='10' y='20'/>"
                       "<object id='2' template='player.tx' name='Second' x='30.5' y='40' height='16'>"
                       " <properties><property name='PlayerID' type='int' value='1'/>"
                       " <property name='Extra' value='yes'/></properties></object>"
                       "<object id='3' template='player.tx' class='Blocker' x='0' y='0'/>"
                       "</objectgroup></map>";
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    std::string error;
    auto map = parseTmx(buffer.data(), folder.path + "/", error);
    ASSERT_TRUE(map) << error;
    const auto& objects = map->objectGroups[0].objects;
    ASSERT_EQ(objects.size(), 3u);

    EXPECT_EQ(objects[0].name, "Hero");
    EXPECT_EQ(objects[0].type, "Player");
    EXPECT_EQ(objects[0].x, 10);
    EXPECT_EQ(objects[0].y, 20);
    EXPECT_EQ(objects[0].width, 64);
    EXPECT_EQ(objects[0].height, 48);
    // Both properties come from the template, in the template's order.
    ASSERT_EQ(objects[0].properties.size(), 2u);
    EXPECT_EQ(objects[0].properties[0].value, "0");
    EXPECT_EQ(objects[0].properties[1].value, "Player/black.png");

    // Its own name, height and PlayerID win; the template's other values stay.
    EXPECT_EQ(objects[1].name, "Second");
    EXPECT_EQ(objects[1].x, 30);
    EXPECT_EQ(objects[1].width, 64);
    EXPECT_EQ(objects[1].height, 16);
    // Two properties from the template and two from the object make three, since PlayerID occurs
    // in both. The object's value replaces the template's in the same position, and Extra, which
    // the template lacks, goes to the end.
    ASSERT_EQ(objects[1].properties.size(), 3u);
    EXPECT_EQ(objects[1].properties[0].name, "PlayerID");
    EXPECT_EQ(objects[1].properties[0].value, "1");
    EXPECT_EQ(objects[1].properties[1].value, "Player/black.png");
    EXPECT_EQ(objects[1].properties[2].name, "Extra");
    // The object's class beats the type from its template. Type wins over class only when both
    // stand on the same element.
    EXPECT_EQ(objects[2].type, "Blocker");

    struct Case
    {
        const char* file;
        const char* error;
    };
    // The last file has an object as its root, without a template around it, and is refused for
    // that.
    const Case cases[] = {
        {"missing.tx", "template file \"missing.tx\" cannot be read: No such file or directory"},
        {"no-object.tx", "template file \"no-object.tx\": <template> has no <object> element"},
        {"not-a-template.tx", "template file \"not-a-template.tx\": no <template> element"},
    };
    for (const Case& c : cases)
    {
        std::string refusing = std::string("<map width='1' height='1' tilewidth='32' tileheight='32'>") +
                               "<objectgroup name='G'><object template='" + c.file + "' x='1' y='1'/></objectgroup>" +
                               "</map>";
        std::vector<char> copy(refusing.begin(), refusing.end());
        copy.push_back('\0');
        EXPECT_EQ(parseTmx(copy.data(), folder.path + "/", error), nullptr) << c.file;
        EXPECT_EQ(error, c.error);
    }
}

TEST(TmxReaderTest, TheShippedMapAsTiledResavesItReadsAsTheShippedMap)
{
    // The lambda returns a value, so it cannot use ASSERT_TRUE, which leaves the function with a
    // plain return. It reports the file and the reason, and the caller asserts the map before
    // using it.
    auto read = [](const std::string& file) {
        std::string text = readFile(file);
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        std::string error;
        auto map = parseTmx(buffer.data(), std::string(OSTREL_TEST_DATA_DIR) + "/tiled/", error);
        EXPECT_TRUE(map) << file << ": " << error;
        return map;
    };
    // The shipped map comes from the source tree, but the lambda passes the test data folder as
    // its directory, just as for the variants.
    auto shipped = read(std::string(OSTREL_SOURCE_DIR) + "/tools/maps/topdowntest01.tmx");
    ASSERT_TRUE(shipped);
    // The variants cover the encodings, a tileset in a file of its own and layers inside groups.
    // Each must give the same layers and objects, so a change to the shipped map calls for new
    // versions of these files as well.
    for (const char* variant : {"shipped-resaved.tmx", "shipped-base64.tmx", "shipped-base64-zlib.tmx",
                                "shipped-base64-gzip.tmx", "shipped-base64-zstd.tmx", "shipped-external-tileset.tmx",
                                "shipped-grouped.tmx"})
    {
        auto map = read(std::string(OSTREL_TEST_DATA_DIR) + "/tiled/" + variant);
        ASSERT_TRUE(map) << variant;
        EXPECT_EQ(map->width, shipped->width) << variant;
        EXPECT_EQ(map->height, shipped->height) << variant;
        ASSERT_EQ(map->tilesets.size(), 1u) << variant;
        EXPECT_EQ(map->tilesets[0].name, shipped->tilesets[0].name) << variant;
        EXPECT_EQ(map->tilesets[0].imageSource, shipped->tilesets[0].imageSource) << variant;
        // Equal sizes have to be certain before the loop, which uses one index for both lists.
        ASSERT_EQ(map->layers.size(), shipped->layers.size()) << variant;
        for (std::size_t i = 0; i < map->layers.size(); ++i)
        {
            EXPECT_EQ(map->layers[i].name, shipped->layers[i].name) << variant;
            EXPECT_EQ(map->layers[i].data, shipped->layers[i].data) << variant;
            // The grouped variant is held to this too, so its groups must leave the layers visible
            // and fully opaque.
            EXPECT_TRUE(map->layers[i].visible) << variant;
            EXPECT_EQ(map->layers[i].opacity, 1) << variant;
        }
        ASSERT_EQ(map->objectGroups.size(), 1u) << variant;
        const auto& objects = map->objectGroups[0].objects;
        const auto& shippedObjects = shipped->objectGroups[0].objects;
        ASSERT_EQ(objects.size(), shippedObjects.size()) << variant;
        for (std::size_t i = 0; i < objects.size(); ++i)
        {
            // Type, place and number of properties are compared here, but not the names of the
            // objects or the values of their properties.
            EXPECT_EQ(objects[i].type, shippedObjects[i].type) << variant;
            EXPECT_EQ(objects[i].x, shippedObjects[i].x) << variant;
            EXPECT_EQ(objects[i].y, shippedObjects[i].y) << variant;
            EXPECT_EQ(objects[i].properties.size(), shippedObjects[i].properties.size()) << variant;
        }
    }
}
