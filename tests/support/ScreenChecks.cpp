/*
 * Gives end-to-end tests their tools for judging what the game shows and logs. Pixel checks
 * compare screenshots with staged pictures or earlier shots, mostly by the largest channel
 * difference within the area both images share. Waiting helpers poll a condition until a time
 * limit, and the screenshot and match-start helpers are built on them. The text helpers edit
 * settings, count log lines and compose map XML for a test to load.
 */
#include "support/ScreenChecks.hpp"

#include "assets/AssetFiles.hpp"
#include "support/GameProcess.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace
{

constexpr auto pollInterval = std::chrono::milliseconds(50);
// A picture drawn at its own size shows its opaque pixels as they are, but
// for the rounding of the screen's colour depth.
constexpr int opaqueTolerance = 4;

// The largest of the three channel gaps, with alpha ignored: (10, 20, 30) against (12, 20, 25)
// gives 5.
int channelDifference(sf::Color first, sf::Color second)
{
    return std::max({std::abs(first.r - second.r), std::abs(first.g - second.g), std::abs(first.b - second.b)});
}

// The part of the area that lies on both images.
sf::IntRect clipped(const sf::Image& first, const sf::Image& second, const sf::IntRect& area)
{
    const int width = static_cast<int>(std::min(first.getSize().x, second.getSize().x));
    const int height = static_cast<int>(std::min(first.getSize().y, second.getSize().y));
    sf::IntRect result;
    // Without an overlap the result is an empty rectangle, so loops over it do not run.
    sf::IntRect(0, 0, width, height).intersects(area, result);
    return result;
}

std::string testCaseFolder()
{
    // GoogleTest gives null here when no test is running, so screenshots can only be kept from
    // inside a test.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have slashes in their names, which would otherwise turn into nested
    // folders.
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// The line's key when it is a "key = value" line.
std::string keyOf(const std::string& line)
{
    const auto equals = line.find('=');
    // Only a '#' in the very first column marks a comment line. The empty key also stands for
    // lines without an equals sign.
    if (line.empty() || line[0] == '#' || equals == std::string::npos)
        return "";
    std::string key = line.substr(0, equals);
    // With nothing but blanks before the equals sign, the search gives npos, adding 1 wraps it to
    // 0, and the whole key is erased.
    key.erase(key.find_last_not_of(" \t") + 1);
    key.erase(0, key.find_first_not_of(" \t"));
    return key;
}

} // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so it runs at least once even with a zero limit,
    // and once more after the last sleep. The limit does not interrupt a slow condition, so the
    // wait can last longer than asked.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pollInterval);
    }
    return true;
}

sf::Image loadStagedAsset(const std::string& relativePath)
{
    sf::Image image;
    const std::string path = std::string(OSTREL_GAME_DIR) + "/assets/" + relativePath;
    if (!image.loadFromFile(path))
        throw std::runtime_error("Could not load the staged picture " + path);
    return image;
}

bool showsReadyMainMenu(const sf::Image& screen)
{
    static const sf::Image picture = loadStagedAsset(assetFiles::mainMenuScreen.file);
    // Left of the buttons, and where the Play button stands.
    const sf::IntRect pictureSample(0, 250, 800, 300);
    const sf::IntRect playButton(863, 450, 194, 96);
    // The sample beside the buttons must match the picture, while the button's area must differ
    // from it, which shows that something has been drawn there. The second half also rejects a
    // screenshot too small to reach the button, since an empty region counts no differences.
    return countDifferences(screen, picture, pictureSample) == 0 && countDifferences(screen, picture, playButton) > 0;
}

bool showsPlayButton(const sf::Image& screen)
{
    static const sf::Image plain = loadStagedAsset(assetFiles::playButton.file);
    static const sf::Image lit = loadStagedAsset(assetFiles::playButtonHover.file);
    const sf::Vector2i position(863, 450);
    // Either look of the button is accepted, so the answer does not depend on whether it is
    // highlighted.
    return showsOpaquePartOf(screen, plain, position) || showsOpaquePartOf(screen, lit, position);
}

bool showsOpaquePartOf(const sf::Image& screen, const sf::Image& picture, sf::Vector2i position)
{
    const sf::Vector2u size = picture.getSize();
    for (unsigned y = 0; y < size.y; ++y)
    {
        for (unsigned x = 0; x < size.x; ++x)
        {
            const sf::Color pixel = picture.getPixel(x, y);
            // What a translucent pixel looks like depends on the background, so only fully opaque
            // ones are compared. A picture without any opaque pixel therefore counts as shown.
            if (pixel.a < 255)
                continue;
            const int screenX = position.x + static_cast<int>(x);
            const int screenY = position.y + static_cast<int>(y);
            // An opaque pixel that falls off the screen cannot be shown, so a partly cut-off
            // picture fails.
            if (screenX < 0 || screenY < 0 || screenX >= static_cast<int>(screen.getSize().x) ||
                screenY >= static_cast<int>(screen.getSize().y))
                return false;
            const sf::Color shown = screen.getPixel(static_cast<unsigned>(screenX), static_cast<unsigned>(screenY));
            if (channelDifference(sf::Color(pixel.r, pixel.g, pixel.b), shown) > opaqueTolerance)
                return false;
        }
    }
    return true;
}

sf::Image screenChangedFrom(const GameProcess& game, const sf::Image& before, const sf::IntRect& area,
                            std::chrono::milliseconds limit)
{
    sf::Image screen;
    // The wait's result is dropped: when the limit passes without a change, the last shot is
    // returned all the same, and the caller has to check it.
    waitUntil(
        [&] {
            screen = game.screenshot();
            return countDifferences(screen, before, area) != 0;
        },
        limit);
    return screen;
}

sf::Image settledScreenshot(const GameProcess& game)
{
    sf::Image previous = game.screenshot();
    sf::Image current;
    waitUntil(
        [&] {
            GameProcess::waitFrames();
            current = game.screenshot();
            const bool same = countDifferences(previous, current, wholeScreen, 0) == 0;
            // Each shot is compared with the one just before it, not with the first, so an
            // animation that ends during the wait still settles. If the picture keeps changing for
            // five seconds, the latest shot is returned.
            previous = current;
            return same;
        },
        std::chrono::seconds(5));
    return current;
}

sf::Image drawOver(const sf::Image& background, const sf::Image& picture, sf::Vector2i position)
{
    sf::Image result = background;
    const sf::Vector2u size = picture.getSize();
    for (unsigned y = 0; y < size.y; ++y)
    {
        for (unsigned x = 0; x < size.x; ++x)
        {
            const int targetX = position.x + static_cast<int>(x);
            const int targetY = position.y + static_cast<int>(y);
            // Unlike the check for a shown picture, parts beyond the edge are simply left out.
            if (targetX < 0 || targetY < 0 || targetX >= static_cast<int>(result.getSize().x) ||
                targetY >= static_cast<int>(result.getSize().y))
                continue;
            const sf::Color top = picture.getPixel(x, y);
            const sf::Color bottom = result.getPixel(static_cast<unsigned>(targetX), static_cast<unsigned>(targetY));
            auto blend = [&](sf::Uint8 over, sf::Uint8 under) {
                // Integer alpha blending that rounds down: 200 over 100 with alpha 128 gives
                // (25600 + 12700) / 255 = 150. Alpha 255 yields the top colour and alpha 0 the
                // bottom one.
                return static_cast<sf::Uint8>((over * top.a + under * (255 - top.a)) / 255);
            };
            result.setPixel(static_cast<unsigned>(targetX), static_cast<unsigned>(targetY),
                            sf::Color(blend(top.r, bottom.r), blend(top.g, bottom.g), blend(top.b, bottom.b)));
        }
    }
    return result;
}

sf::Image turnClockwise(const sf::Image& picture, int quarterTurns)
{
    sf::Image result = picture;
    // Brings any number of turns into 0 to 3, negative ones included, because % keeps the sign in
    // C++: -1 becomes 3 and 5 becomes 1.
    for (int turn = 0; turn < ((quarterTurns % 4) + 4) % 4; ++turn)
    {
        const sf::Vector2u size = result.getSize();
        sf::Image turned;
        turned.create(size.y, size.x);
        for (unsigned y = 0; y < size.y; ++y)
        {
            // The old row decides the new column, counted from the right. In a picture 3 wide and
            // 2 high, the top-left pixel (0, 0) moves to (1, 0), the top-right corner of the
            // turned picture, which is 2 wide and 3 high.
            for (unsigned x = 0; x < size.x; ++x)
                turned.setPixel(size.y - 1 - y, x, result.getPixel(x, y));
        }
        result = turned;
    }
    return result;
}

int countDifferences(const sf::Image& first, const sf::Image& second, const sf::IntRect& area, int tolerance)
{
    // Areas outside either image are not counted as different, so a result of 0 can also mean that
    // nothing was compared.
    const sf::IntRect region = clipped(first, second, area);
    int count = 0;
    for (int y = region.top; y < region.top + region.height; ++y)
    {
        for (int x = region.left; x < region.left + region.width; ++x)
        {
            const auto px = static_cast<unsigned>(x);
            const auto py = static_cast<unsigned>(y);
            // A difference equal to the tolerance still passes, so tolerance 0 asks for identical
            // colours.
            if (channelDifference(first.getPixel(px, py), second.getPixel(px, py)) > tolerance)
                ++count;
        }
    }
    return count;
}

sf::IntRect differenceBounds(const sf::Image& first, const sf::Image& second, const sf::IntRect& area,
                             int tolerance)
{
    const sf::IntRect region = clipped(first, second, area);
    // The bounds start inside out, so the first differing pixel sets all four. If none differs,
    // right stays below left, which is the test for an empty result.
    int left = region.left + region.width;
    int top = region.top + region.height;
    int right = region.left - 1;
    int bottom = region.top - 1;
    for (int y = region.top; y < region.top + region.height; ++y)
    {
        for (int x = region.left; x < region.left + region.width; ++x)
        {
            const auto px = static_cast<unsigned>(x);
            const auto py = static_cast<unsigned>(y);
            if (channelDifference(first.getPixel(px, py), second.getPixel(px, py)) > tolerance)
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left)
        return sf::IntRect(0, 0, 0, 0);
    // Both edges are inclusive, hence the added 1: columns 10 to 12 give a width of 3.
    return sf::IntRect(left, top, right - left + 1, bottom - top + 1);
}

sf::IntRect litBounds(const sf::Image& image, const sf::IntRect& area, int threshold)
{
    // Against black, the difference is the pixel's brightest channel, so a pixel counts as lit
    // when that channel is above the threshold.
    sf::Image dark;
    dark.create(image.getSize().x, image.getSize().y, sf::Color::Black);
    return differenceBounds(image, dark, area, threshold);
}

int pixelsNear(const sf::Image& image, const sf::IntRect& area, sf::Color color, int tolerance)
{
    int count = 0;
    // The area is not clipped here and must lie within the image, because SFML does not check the
    // coordinates given to getPixel.
    for (int y = area.top; y < area.top + area.height; ++y)
    {
        for (int x = area.left; x < area.left + area.width; ++x)
        {
            const sf::Color pixel = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            if (std::abs(pixel.r - color.r) <= tolerance && std::abs(pixel.g - color.g) <= tolerance &&
                std::abs(pixel.b - color.b) <= tolerance)
                ++count;
        }
    }
    return count;
}

double meanDifference(const sf::Image& first, const sf::Image& second, const sf::IntRect& area)
{
    const sf::IntRect region = clipped(first, second, area);
    // With no common area the answer is the largest possible difference, so images that do not
    // overlap never pass as alike. It also avoids a division by zero.
    if (region.width <= 0 || region.height <= 0)
        return 255;
    double total = 0;
    for (int y = region.top; y < region.top + region.height; ++y)
    {
        for (int x = region.left; x < region.left + region.width; ++x)
        {
            const auto px = static_cast<unsigned>(x);
            const auto py = static_cast<unsigned>(y);
            total += channelDifference(first.getPixel(px, py), second.getPixel(px, py));
        }
    }
    return total / (static_cast<double>(region.width) * region.height);
}

sf::Vector2f centreOf(const sf::IntRect& rectangle)
{
    // Dividing by a float keeps half pixels: left 10 with width 5 gives 12.5.
    return sf::Vector2f(rectangle.left + rectangle.width / 2.f, rectangle.top + rectangle.height / 2.f);
}

sf::Image takeScreenshot(const GameProcess& game, const std::string& name)
{
    sf::Image image = game.screenshot();
    keepScreenshot(image, name);
    return image;
}

void keepScreenshot(const sf::Image& screenshot, const std::string& name)
{
    // Each test has its own folder, so a name only needs to be unique within the test; using it
    // again replaces the earlier picture.
    const std::filesystem::path folder = std::filesystem::path(OSTREL_SCREENSHOT_DIR) / testCaseFolder();
    std::filesystem::create_directories(folder);
    screenshot.saveToFile((folder / (name + ".png")).string());
}

int countOccurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    // The search resumes after the whole match, so overlapping matches are not counted: "aa"
    // occurs twice in "aaaa". The part must not be empty, or the search would not advance.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

std::string withSetting(const std::string& settingsText, const std::string& key, const std::string& value)
{
    std::istringstream lines(settingsText);
    std::string result;
    std::string line;
    bool replaced = false;
    while (std::getline(lines, line))
    {
        // Only the first line with the key is changed, which is also the line settingValue reads.
        // Comments, blank lines and later duplicates are kept as they are.
        if (!replaced && keyOf(line) == key)
        {
            line = key + " = " + value;
            replaced = true;
        }
        result += line + "\n";
    }
    // A key that is not in the text yet is added as a last line. The loop ended every line with a
    // newline, so it cannot run into the line before.
    if (!replaced)
        result += key + " = " + value + "\n";
    return result;
}

std::string settingValue(const std::string& settingsText, const std::string& key)
{
    std::istringstream lines(settingsText);
    std::string line;
    while (std::getline(lines, line))
    {
        if (keyOf(line) == key)
        {
            // Cuts at the first equals sign, so "a = b = c" gives "b = c". Leading blanks are
            // removed but trailing ones stay.
            std::string value = line.substr(line.find('=') + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            return value;
        }
    }
    // A missing key and a key with an empty value look the same to the caller.
    return "";
}

std::string playerObject(int id, int playerId, const std::string& texture, int x, int y)
{
    // The texture goes into the XML without escaping, so it must not contain quotes, '&' or '<'.
    return "  <object id=\"" + std::to_string(id) + "\" name=\"Player\" type=\"Player\" x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\" width=\"64\" height=\"64\">\n"
           "   <properties>\n"
           "    <property name=\"PlayerID\" type=\"int\" value=\"" + std::to_string(playerId) + "\"/>\n"
           "    <property name=\"Texture\" value=\"" + texture + "\"/>\n"
           "   </properties>\n"
           "  </object>\n";
}

std::string spawnerObject(int id, int x, int y, float facingX, float facingY, float fullAngle)
{
    // std::to_string writes floats with six decimals, so 0.5 becomes "0.500000".
    return "  <object id=\"" + std::to_string(id) + "\" name=\"Spawner\" type=\"Spawner\" x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\" width=\"16\" height=\"16\">\n"
           "   <properties>\n"
           "    <property name=\"FacingX\" type=\"float\" value=\"" + std::to_string(facingX) + "\"/>\n"
           "    <property name=\"FacingY\" type=\"float\" value=\"" + std::to_string(facingY) + "\"/>\n"
           "    <property name=\"Fullangle\" type=\"float\" value=\"" + std::to_string(fullAngle) + "\"/>\n"
           "   </properties>\n"
           "  </object>\n";
}

std::string mapWith(const std::string& objects)
{
    // The objects must be complete object elements, such as playerObject and spawnerObject make,
    // joined in any number. The map measures 60 by 34 tiles of 32 pixels, that is 1920 by 1088,
    // and has no tile layer.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"60\" height=\"34\" "
           "tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
           " <objectgroup id=\"1\" name=\"Objects\">\n" +
           objects + " </objectgroup>\n</map>\n";
}

namespace
{
// Whatever opens the join screen, then Return there; true once the match has started.
bool startMatchAfter(GameProcess& game, const std::function<void()>& openJoinScreen)
{
    const auto count = [&game](const std::string& line) { return countOccurrences(game.readLog(), line); };
    // The log may already hold these lines from an earlier match, so both counts are taken before
    // anything is pressed and the waits look for an increase.
    const int joinScreens = count("Join screen with");
    const int matches = count("[JoinState]Match of");
    openJoinScreen();
    // Return is sent only once the log reports the join screen, as an earlier key press could go
    // to the screen before it.
    if (!waitUntil([&] { return count("Join screen with") > joinScreens; }, std::chrono::seconds(10)))
        return false;
    game.pressKey("Return");
    return waitUntil([&] { return count("[JoinState]Match of") > matches; }, std::chrono::seconds(10));
}
} // namespace

bool startMatchFromMenu(GameProcess& game, sf::Vector2i playButton)
{
    // Reaches the level choice by mouse; startMatchWithReturn does it by keyboard, and the rest is
    // shared.
    return startMatchAfter(game, [&] {
        game.click(playButton.x, playButton.y);
        playFocusedLevel(game);
    });
}

bool startMatchWithReturn(GameProcess& game)
{
    return startMatchAfter(game, [&] {
        game.pressKey("Return");
        playFocusedLevel(game);
    });
}

bool waitForTheOpeningToClear(GameProcess& game)
{
    // Looks through the whole log, so the line from an earlier match in the same log satisfies it
    // at once.
    return waitUntil([&game] { return countOccurrences(game.readLog(), "[PlayState]The players' keys are hidden") > 0; },
                     std::chrono::seconds(10));
}

void playFocusedLevel(GameProcess& game)
{
    // Sends only the key press and does not wait; startMatchAfter does the waiting for what
    // follows.
    game.pressKey("Return");
}
