// Checks the staged runtime assets: every file the game loads exists, loads,
// and has the size its screen or the physics expects; the music has the
// promised format; the level is consistent with its tileset and its walls.
#include "assetgen/TileArt.hpp"
#include "assets/AssetFiles.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The trailing slash lets the tests append a relative file name directly and get a full path.
const std::string assetDirectory = std::string(OSTREL_GAME_DIR) + "/assets/";

// One row of the image table. A width other than 0 must match exactly and makes maxWidth
// irrelevant, which is why those rows give 0 for it. The height must match in either case.
struct ImageCase
{
    const char* file;
    unsigned width;   // 0: any width up to maxWidth
    unsigned height;
    unsigned maxWidth;
};

// GoogleTest prints a parameter through this operator when it finds one in the type's namespace,
// so a failing case shows the file name instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const ImageCase& image)
{
    return out << image.file;
}

// Every image of the asset table, the portraits and the bullet.
const ImageCase images[] = {
    {assetFiles::bullet.file, 16, 16, 0},
    {assetFiles::mainMenuScreen.file, 1920, 1080, 0},
    {assetFiles::gameOverScreen.file, 1920, 1080, 0},
    {assetFiles::creditsScreen.file, 1920, 1080, 0},
    {assetFiles::optionsScreen.file, 1920, 1080, 0},
    {assetFiles::playButton.file, 194, 96, 0},
    {assetFiles::playButtonHover.file, 194, 96, 0},
    {assetFiles::optionsButton.file, 194, 96, 0},
    {assetFiles::optionsButtonHover.file, 194, 96, 0},
    {assetFiles::creditsButton.file, 194, 96, 0},
    {assetFiles::creditsButtonHover.file, 194, 96, 0},
    {assetFiles::quitButton.file, 194, 96, 0},
    {assetFiles::quitButtonHover.file, 194, 96, 0},
    {assetFiles::backButton.file, 194, 96, 0},
    {assetFiles::backButtonHover.file, 194, 96, 0},
    {assetFiles::retryButton.file, 194, 96, 0},
    {assetFiles::retryButtonHover.file, 194, 96, 0},
    {assetFiles::onlineButton.file, 194, 96, 0},
    {assetFiles::onlineButtonHover.file, 194, 96, 0},
    // The row labels are drawn at their own size: they must end before the
    // checkbox (x 468) and the slider (x 215) of their 500 x 48 row.
    {assetFiles::fullscreenLabel.file, 0, 48, 468},
    {assetFiles::fullscreenLabelHover.file, 0, 48, 468},
    {assetFiles::volumeLabel.file, 0, 48, 215},
    {assetFiles::volumeLabelHover.file, 0, 48, 215},
    {assetFiles::effectsLabel.file, 0, 48, 215},
    {assetFiles::effectsLabelHover.file, 0, 48, 215},
    {assetFiles::rumbleLabel.file, 0, 48, 468},
    {assetFiles::rumbleLabelHover.file, 0, 48, 468},
    {assetFiles::controllerLabel.file, 170, 48, 0},
    {assetFiles::controllerLabelHover.file, 170, 48, 0},
    {assetFiles::checkboxUnchecked.file, 32, 32, 0},
    {assetFiles::checkboxChecked.file, 32, 32, 0},
    {assetFiles::sliderTrack.file, 200, 32, 0},
    {assetFiles::sliderThumb.file, 0, 32, 32},
    {assetFiles::emptyKey.file, 48, 46, 0},
    {assetFiles::emptyButton.file, 48, 46, 0},
    {assetFiles::emptyStick.file, 48, 46, 0},
    {assetFiles::particle.file, 32, 32, 0},
    {assetFiles::portraits[0], 100, 100, 0},
    {assetFiles::portraits[1], 100, 100, 0},
    {assetFiles::portraits[2], 100, 100, 0},
    {assetFiles::portraits[3], 100, 100, 0},
};

// Empty on purpose: the fixture only ties the tests to their ImageCase parameter.
class AssetImage : public testing::TestWithParam<ImageCase>
{
};

TEST_P(AssetImage, LoadsWithItsSize)
{
    const ImageCase& expected = GetParam();
    sf::Image image;
    // Fatal, because an image that failed to load has size 0 x 0 and would only add misleading
    // size failures.
    ASSERT_TRUE(image.loadFromFile(assetDirectory + expected.file));
    // A row such as {0, 48, 468} accepts widths from 1 to 468 and fails at 469.
    if (expected.width != 0)
        EXPECT_EQ(image.getSize().x, expected.width);
    else
    {
        EXPECT_GT(image.getSize().x, 0u);
        EXPECT_LE(image.getSize().x, expected.maxWidth);
    }
    EXPECT_EQ(image.getSize().y, expected.height);
}

// Each row becomes a test of its own, so one broken picture does not hide the results of the
// others.
INSTANTIATE_TEST_SUITE_P(Table, AssetImage, testing::ValuesIn(images));

// Averages the three channels of each pixel, weighted by its alpha, so transparent areas count as
// black. A white pixel with alpha 128 adds 128. The image must have pixels, or the division is
// zero by zero.
double meanBrightness(const sf::Image& image)
{
    double sum = 0.0;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
        {
            sf::Color c = image.getPixel(x, y);
            // The channels are promoted to int before they are added, so three times 255 does not
            // wrap around in a byte.
            sum += (c.r + c.g + c.b) / 3.0 * c.a / 255.0;
        }
    return sum / (image.getSize().x * image.getSize().y);
}

// Compares the pictures as wholes, transparent borders included, since the mean covers each pixel.
// A normal picture with a mean of 80 needs a hover picture above 92.
TEST(AssetImages, HoverVersionsAreClearlyLit)
{
    const char* pairs[][2] = {
        {assetFiles::playButton.file, assetFiles::playButtonHover.file},
        {assetFiles::optionsButton.file, assetFiles::optionsButtonHover.file},
        {assetFiles::creditsButton.file, assetFiles::creditsButtonHover.file},
        {assetFiles::quitButton.file, assetFiles::quitButtonHover.file},
        {assetFiles::backButton.file, assetFiles::backButtonHover.file},
        {assetFiles::retryButton.file, assetFiles::retryButtonHover.file},
        {assetFiles::onlineButton.file, assetFiles::onlineButtonHover.file},
        {assetFiles::fullscreenLabel.file, assetFiles::fullscreenLabelHover.file},
        {assetFiles::volumeLabel.file, assetFiles::volumeLabelHover.file},
        {assetFiles::controllerLabel.file, assetFiles::controllerLabelHover.file},
    };
    for (const auto& pair : pairs)
    {
        sf::Image normal, hover;
        ASSERT_TRUE(normal.loadFromFile(assetDirectory + pair[0]));
        ASSERT_TRUE(hover.loadFromFile(assetDirectory + pair[1]));
        EXPECT_GT(meanBrightness(hover), meanBrightness(normal) * 1.15) << pair[1];
    }
}

// The options screen's two rows stack their plates at one x: they line up
// only when they are one size, hover pictures included.
TEST(AssetImages, TheOptionRowPlatesMatch)
{
    sf::Vector2u sizes[4];
    const char* plates[] = {assetFiles::fullscreenLabel.file, assetFiles::fullscreenLabelHover.file,
                            assetFiles::volumeLabel.file, assetFiles::volumeLabelHover.file};
    for (int i = 0; i < 4; ++i)
    {
        sf::Image plate;
        ASSERT_TRUE(plate.loadFromFile(assetDirectory + plates[i]));
        sizes[i] = plate.getSize();
    }
    // The first plate is the reference, and the streamed name tells which of the others differs
    // from it.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(sizes[i], sizes[0]) << plates[i];
}

TEST(AssetImages, BulletIsRoundAndOpaqueInTheMiddle)
{
    sf::Image bullet;
    ASSERT_TRUE(bullet.loadFromFile(assetDirectory + assetFiles::bullet.file));
    // Pixel (8, 8) and the corners at 15 rely on the 16 x 16 size that the image table demands of
    // the bullet.
    EXPECT_EQ(bullet.getPixel(8, 8).a, 255);
    for (auto corner : {sf::Vector2u(0, 0), sf::Vector2u(15, 0), sf::Vector2u(0, 15), sf::Vector2u(15, 15)})
        EXPECT_EQ(bullet.getPixel(corner.x, corner.y).a, 0);
}

TEST(AssetImages, IconIsARoundedTileAtEverySize)
{
    // A desktop draws the icon over its own background: the corners must
    // show it, the tile itself must not.
    for (int iconSize : assetFiles::iconSizes)
    {
        const unsigned size = static_cast<unsigned>(iconSize);
        sf::Image icon;
        ASSERT_TRUE(icon.loadFromFile(assetDirectory + assetFiles::iconFile(iconSize))) << size;
        // Fatal, because the pixel reads below use coordinates derived from this size and getPixel
        // does not check them.
        ASSERT_EQ(icon.getSize(), sf::Vector2u(size, size));
        EXPECT_EQ(icon.getPixel(0, 0).a, 0) << size;
        EXPECT_EQ(icon.getPixel(size - 1, size - 1).a, 0) << size;
        EXPECT_EQ(icon.getPixel(size / 2, size / 2).a, 255) << size;
        // One eighth in from the left edge at half height must already be opaque, so the tile has
        // to nearly fill its picture: at size 64 this is pixel (8, 32).
        EXPECT_EQ(icon.getPixel(size / 8, size / 2).a, 255) << size;
    }
}

TEST(AssetFiles, GuiFontAndItsLicenceAreStaged)
{
    for (const char* file : {assetFiles::font, "Fonts/DejaVuSans-Bold.ttf", "Fonts/LICENSE"})
    {
        std::error_code error;
        // On failure this overload sets the error and returns the largest value of its type, which
        // passes the size check. A missing file is therefore caught by the error check that
        // follows, not by this one.
        EXPECT_GT(std::filesystem::file_size(assetDirectory + file, error), 0u) << file;
        EXPECT_FALSE(error) << file;
    }
}

// --- Music -----------------------------------------------------------------

class AssetTrack : public testing::TestWithParam<const char*>
{
};

// Whether the file begins as an Ogg stream whose first packet is a Vorbis
// identification header: the "OggS" page, its one segment, then the packet.
bool isOggVorbis(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // An Ogg page header has 27 fixed bytes and then one byte for each segment. With one segment
    // the packet starts at byte 28, and the 7 bytes compared there bring the total to 35.
    std::vector<char> header(35);
    file.read(header.data(), static_cast<std::streamsize>(header.size()));
    // The count comes first: a missing or shorter file delivers fewer than 35 bytes and is
    // rejected before the contents are compared.
    return file.gcount() == static_cast<std::streamsize>(header.size()) && std::memcmp(header.data(), "OggS", 4) == 0 &&
           std::memcmp(header.data() + 28, "\x01vorbis", 7) == 0;
}

TEST_P(AssetTrack, IsStereoOggVorbisOfOneToTwoMinutes)
{
    std::string path = assetDirectory + GetParam();
    // SFML also opens other sound formats, so loading the track would not prove that it is Ogg
    // Vorbis.
    EXPECT_TRUE(isOggVorbis(path)) << path;

    sf::InputSoundFile track;
    ASSERT_TRUE(track.openFromFile(path));
    EXPECT_EQ(track.getChannelCount(), 2u);
    EXPECT_EQ(track.getSampleRate(), 44100u);
    float seconds = track.getDuration().asSeconds();
    EXPECT_GE(seconds, 60.f);
    EXPECT_LE(seconds, 120.f);
}

TEST_P(AssetTrack, PeaksStayBelowMinusOneDecibelAndEndsAreSilent)
{
    sf::InputSoundFile track;
    ASSERT_TRUE(track.openFromFile(assetDirectory + GetParam()));
    // SFML counts the samples of all channels together, interleaved left, right, left, right. A
    // stereo minute at 44100 Hz therefore takes 5,292,000 values.
    std::vector<sf::Int16> samples(static_cast<std::size_t>(track.getSampleCount()));
    // A decoder that stops early returns fewer samples, and the zeros left in the buffer would
    // then pass for a silent end.
    ASSERT_EQ(track.read(samples.data(), samples.size()), samples.size());
    int peak = 0;
    for (sf::Int16 sample : samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    // A level in decibels is 20 times the base-10 logarithm of the amplitude ratio, so -1 dB is
    // about 0.891 of full scale. The limit is about 29204.5: a peak of 29204 passes, 29205 fails.
    const double minusOneDecibel = 32768.0 * std::pow(10.0, -1.0 / 20.0);
    EXPECT_LT(peak, minusOneDecibel);
    // A quarter of full scale is 8192, about -12 dB.
    EXPECT_GT(peak, 32768 / 4) << "a track this quiet would be drowned by the game";
    // A start or end away from zero is heard as a click when the jukebox switches.
    EXPECT_LT(std::abs(samples.front()), 64);
    // The first two values are the left and right channel of the first frame, and the last two
    // those of the last frame, so both channels are checked at both ends.
    EXPECT_LT(std::abs(samples[1]), 64);
    EXPECT_LT(std::abs(samples.back()), 64);
    EXPECT_LT(std::abs(samples[samples.size() - 2]), 64);
}

// The tracks are listed by index, so a track added to the music table needs an entry here to be
// tested.
INSTANTIATE_TEST_SUITE_P(Table, AssetTrack,
    testing::Values(assetFiles::music[0].file, assetFiles::music[1].file, assetFiles::music[2].file, assetFiles::music[3].file, assetFiles::music[4].file));

// --- The sound effects -----------------------------------------------------

class AssetEffect : public testing::TestWithParam<AssetFile>
{
};

// Heard on the frame its event happens: loud within its first 10 ms, with no
// click at either end, below -1 dB, and short. The shot, which many spawners
// play, is the soft one.
TEST_P(AssetEffect, StartsAtOnceStaysBelowMinusOneDecibelAndEndsSilent)
{
    EXPECT_TRUE(isOggVorbis(assetDirectory + GetParam().file)) << GetParam().file;
    sf::InputSoundFile effect;
    ASSERT_TRUE(effect.openFromFile(assetDirectory + GetParam().file));
    EXPECT_EQ(effect.getSampleRate(), 44100u);
    EXPECT_EQ(effect.getChannelCount(), 2u);
    EXPECT_LE(effect.getDuration().asSeconds(), 2.f);
    std::vector<sf::Int16> samples(static_cast<std::size_t>(effect.getSampleCount()));
    ASSERT_EQ(effect.read(samples.data(), samples.size()), samples.size());

    int peak = 0;
    int early = 0;
    // 10 ms at 44100 Hz are 441 frames, and each frame holds two interleaved values, 882 in all.
    // This depends on the rate and channel count checked above.
    const std::size_t firstTenMilliseconds = 2 * 441;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        // The same pass finds the loudest value of the whole effect and that of its opening, so
        // the two can be compared below.
        if (i < firstTenMilliseconds)
            early = std::max(early, std::abs(static_cast<int>(samples[i])));
    }
    const double minusOneDecibel = 32768.0 * std::pow(10.0, -1.0 / 20.0);
    EXPECT_LT(peak, minusOneDecibel);
    // Measured against the effect's own peak, so soft and loud effects meet the same rule: a peak
    // of 20000 needs more than 5000 within the first 10 ms.
    EXPECT_GT(early, peak / 4) << "the effect must be heard at once";
    // The key is wrapped in a string so that the text is compared, not the pointers.
    const bool shot = std::string(GetParam().key) == assetFiles::shotSound.key;
    // Half of full scale, 16384, divides the shot from the other effects. A peak of exactly 16384
    // fails on either side.
    if (shot)
        EXPECT_LT(peak, 32768 / 2);
    else
        EXPECT_GT(peak, 32768 / 2);
    // The start may be further from zero than the end, which leaves room for an onset that has to
    // be loud within 10 ms.
    EXPECT_LT(std::abs(samples.front()), 256);
    EXPECT_LT(std::abs(samples.back()), 64);
}

// The key becomes the last part of the test name, so keys must be unique and made of letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Table, AssetEffect, testing::ValuesIn(assetFiles::soundEffects),
    [](const testing::TestParamInfo<AssetFile>& info) { return std::string(info.param.key); });

// --- The level -------------------------------------------------------------

struct Level
{
    // RapidXML parses in place: names and values in the document point into this buffer. It must
    // stay unchanged while the document is in use, and being declared first it is also destroyed
    // last.
    std::string text;
    rapidxml::xml_document<> document;
    // Owned by the document, so it must not be deleted or kept beyond the Level.
    rapidxml::xml_node<>* map = nullptr;
};

// A missing attribute gives an empty string. Where a number is expected, std::stoi or std::stof
// then throws, and GoogleTest reports the exception as a failure of that test.
std::string attribute(rapidxml::xml_node<>* node, const char* name)
{
    rapidxml::xml_attribute<>* found = node->first_attribute(name);
    return found ? found->value() : "";
}

// Tiled keeps custom properties in a "properties" child, one "property" element each. The first
// one with a matching name wins, and an object without the name gives an empty string.
std::string property(rapidxml::xml_node<>* object, const char* name)
{
    rapidxml::xml_node<>* properties = object->first_node("properties");
    if (!properties)
        return "";
    for (auto* item = properties->first_node("property"); item; item = item->next_sibling("property"))
        if (attribute(item, "name") == name)
            return attribute(item, "value");
    return "";
}

// Fills a parameter instead of returning the level, because GoogleTest's fatal assertions work
// only in functions that return void.
void loadLevel(Level& level)
{
    std::ifstream file(assetDirectory + "Maps/topdowntest01.tmx", std::ios::binary);
    ASSERT_TRUE(file.good());
    level.text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // The parser needs a writable text that ends in a zero character, since it writes its own
    // terminators into the buffer. Malformed XML makes parse throw.
    level.text.push_back('\0');
    level.document.parse<0>(&level.text[0]);
    level.map = level.document.first_node("map");
    ASSERT_NE(level.map, nullptr);
}

// Turns separators into blanks so that stream extraction can read the numbers: "1,2," and "3" on
// the next line give 1, 2, 3. Reading stops at the first thing that is not an int, so damaged data
// gives a shorter list, which the layer size check notices.
std::vector<int> layerIds(rapidxml::xml_node<>* layer)
{
    std::vector<int> ids;
    std::string csv = layer->first_node("data")->value();
    for (char& c : csv)
        if (c == ',' || c == '\n' || c == '\r')
            c = ' ';
    std::istringstream in(csv);
    for (int id; in >> id;)
        ids.push_back(id);
    return ids;
}

TEST(Level, CoversThePlayAreaWithTheLayersTheGameDraws)
{
    Level level;
    loadLevel(level);
    EXPECT_EQ(attribute(level.map, "orientation"), "orthogonal");
    EXPECT_EQ(attribute(level.map, "width"), "60");
    // 34 rows of 32 pixels make 1088, just enough for a height of 1080, where 33 rows would end at
    // 1056. The 60 columns make exactly 1920.
    EXPECT_EQ(attribute(level.map, "height"), "34");
    EXPECT_EQ(attribute(level.map, "tilewidth"), "32");
    EXPECT_EQ(attribute(level.map, "tileheight"), "32");

    std::vector<std::string> names;
    for (auto* layer = level.map->first_node("layer"); layer; layer = layer->next_sibling("layer"))
    {
        names.push_back(attribute(layer, "name"));
        EXPECT_EQ(attribute(layer->first_node("data"), "encoding"), "csv");
        EXPECT_EQ(layerIds(layer).size(), 60u * 34u) << names.back();
    }
    // The order counts as well as the names: the blocker test takes the first layer as the
    // background.
    EXPECT_EQ(names, (std::vector<std::string>{"Background", "Foreground"}));
    int groups = 0;
    for (auto* group = level.map->first_node("objectgroup"); group; group = group->next_sibling("objectgroup"))
        ++groups;
    // The other level tests read only the first object group, so objects in a second one would go
    // unchecked.
    EXPECT_EQ(groups, 1);
}

TEST(Level, TilesetImagesLoadAndEveryTileIdIsInsideThem)
{
    Level level;
    loadLevel(level);
    // Becomes the highest tile id that any tileset provides, and is complete only after the loop,
    // so the layers are checked afterwards.
    int lastGid = 0;
    for (auto* tileset = level.map->first_node("tileset"); tileset; tileset = tileset->next_sibling("tileset"))
    {
        EXPECT_FALSE(attribute(tileset, "name").empty());
        EXPECT_EQ(attribute(tileset, "tilewidth"), "32");
        rapidxml::xml_node<>* image = tileset->first_node("image");
        ASSERT_NE(image, nullptr);
        sf::Image picture;
        // The image source is relative to the map file, hence the Maps folder, while the player
        // textures further down are relative to the asset directory.
        ASSERT_TRUE(picture.loadFromFile(assetDirectory + "Maps/" + attribute(image, "source")));
        EXPECT_EQ(std::to_string(picture.getSize().x), attribute(image, "width"));
        EXPECT_EQ(std::to_string(picture.getSize().y), attribute(image, "height"));
        // Whole tiles only. A 256 x 128 picture holds 8 x 4 = 32 of them, so with a firstgid of 1
        // its last id is 32.
        int tiles = static_cast<int>((picture.getSize().x / 32) * (picture.getSize().y / 32));
        lastGid = std::max(lastGid, std::stoi(attribute(tileset, "firstgid")) + tiles - 1);
    }
    for (auto* layer = level.map->first_node("layer"); layer; layer = layer->next_sibling("layer"))
        for (int id : layerIds(layer))
        {
            // Id 0 is Tiled's mark for an empty cell, so it is allowed.
            EXPECT_GE(id, 0);
            EXPECT_LE(id, lastGid);
        }
}

TEST(Level, HasFourPlayersOnePerQuadrantWithLoadableTextures)
{
    Level level;
    loadLevel(level);
    std::set<int> ids;
    // A set merges equal entries, so two of four players in the same quadrant leave only three
    // numbers and fail the count at the end.
    std::set<int> quadrants;
    auto* group = level.map->first_node("objectgroup");
    for (auto* object = group->first_node("object"); object; object = object->next_sibling("object"))
    {
        if (attribute(object, "type") != "Player")
            continue;
        EXPECT_FALSE(attribute(object, "name").empty());
        int id = std::stoi(property(object, "PlayerID"));
        ids.insert(id);
        sf::Image texture;
        ASSERT_TRUE(texture.loadFromFile(assetDirectory + property(object, "Texture"))) << property(object, "Texture");
        EXPECT_EQ(texture.getSize().x, texture.getSize().y);
        EXPECT_GE(texture.getSize().x, 48u);
        EXPECT_LE(texture.getSize().x, 80u);
        // The map position is the sprite's top-left corner.
        float centerX = std::stof(attribute(object, "x")) + texture.getSize().x * 0.5f;
        float centerY = std::stof(attribute(object, "y")) + texture.getSize().y * 0.5f;
        // Right of the middle adds 1 and below it adds 2, giving each quadrant its own number from
        // 0 to 3. A centre at (1400, 800) gives 1 + 2 = 3.
        quadrants.insert((centerX < 960.f ? 0 : 1) + (centerY < 540.f ? 0 : 2));
        // Clear of the corner portraits (150 x 150 at 1.5x) and their score lines.
        EXPECT_TRUE(centerX > 250.f && centerX < 1670.f) << centerX;
    }
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(quadrants.size(), 4u);
}

TEST(Level, SpawnersFaceIntoTheArenaWithUnitFacings)
{
    Level level;
    loadLevel(level);
    int spawners = 0;
    auto* group = level.map->first_node("objectgroup");
    for (auto* object = group->first_node("object"); object; object = object->next_sibling("object"))
    {
        if (attribute(object, "type") != "Spawner")
            continue;
        ++spawners;
        float x = std::stof(attribute(object, "x"));
        float y = std::stof(attribute(object, "y"));
        float facingX = std::stof(property(object, "FacingX"));
        float facingY = std::stof(property(object, "FacingY"));
        float fullAngle = std::stof(property(object, "Fullangle"));
        // The tolerance allows for rounded decimals in the map: (0.707, 0.707) has length 0.99985
        // and passes, (0.7, 0.7) has 0.98995 and fails.
        EXPECT_NEAR(std::hypot(facingX, facingY), 1.f, 1e-3f);
        EXPECT_GE(fullAngle, 30.f);
        EXPECT_LE(fullAngle, 180.f);
        // A point 300 pixels along the facing must lie on the 1920 x 1080 screen. From x = 16,
        // facing right leads to 316 and passes, facing left leads to -284 and fails.
        float aheadX = x + facingX * 300.f;
        float aheadY = y + facingY * 300.f;
        EXPECT_TRUE(aheadX > 0.f && aheadX < 1920.f && aheadY > 0.f && aheadY < 1080.f) << x << ", " << y;
    }
    // Without a minimum, a map with no spawners would pass, since the loop would check nothing.
    EXPECT_GE(spawners, 4);
}

bool isWallTile(int gid)
{
    // Map ids count from 1 and the tile constants from 0, so id 1 is tile 0 and an empty cell
    // becomes -1. This holds for a tileset whose firstgid is 1.
    int local = gid - 1;
    // The walls are 16 consecutive tiles, wallFirst to wallFirst + 15. The turret range includes
    // both ends and depends on the constants from turretDown to turretLeft staying in sequence.
    return (local >= tile::wallFirst && local < tile::wallFirst + 16) || (local >= tile::turretDown && local <= tile::turretLeft)
        || local == tile::turretRound || local == tile::brazier || local == tile::crystal;
}

TEST(Level, BlockersCoverExactlyTheWallsDrawn)
{
    Level level;
    loadLevel(level);
    std::vector<int> background = layerIds(level.map->first_node("layer"));
    ASSERT_EQ(attribute(level.map->first_node("layer"), "name"), "Background");
    // Counts the blockers over each cell instead of only marking it, so that overlapping blockers
    // show up as 2.
    std::vector<int> blocked(60 * 34, 0);
    auto* group = level.map->first_node("objectgroup");
    for (auto* object = group->first_node("object"); object; object = object->next_sibling("object"))
    {
        if (attribute(object, "type") != "Blocker")
            continue;
        int x = std::stoi(attribute(object, "x")), y = std::stoi(attribute(object, "y"));
        int width = std::stoi(attribute(object, "width")), height = std::stoi(attribute(object, "height"));
        // Blockers must lie on the tile grid, or the divisions below would round their edges to
        // other cells.
        ASSERT_TRUE(x % 32 == 0 && y % 32 == 0 && width % 32 == 0 && height % 32 == 0);
        // The end row is exclusive: y 64 with height 96 covers rows 2, 3 and 4.
        for (int row = y / 32; row < (y + height) / 32; ++row)
            for (int column = x / 32; column < (x + width) / 32; ++column)
                ++blocked[static_cast<std::size_t>(row * 60 + column)];
    }
    // Checks both directions: a wall without a blocker gives 0 instead of 1, a blocker over open
    // floor 1 instead of 0.
    for (int cell = 0; cell < 60 * 34; ++cell)
        EXPECT_EQ(blocked[static_cast<std::size_t>(cell)], isWallTile(background[static_cast<std::size_t>(cell)]) ? 1 : 0)
            << "column " << cell % 60 << ", row " << cell / 60;
}
}
