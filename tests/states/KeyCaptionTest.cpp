/*
 * Renders captions off-screen and judges them by the pixels they change. The bare cap is drawn
 * once and copied out as the reference; then, for each key, the same panel and cap are painted
 * again with the caption on top, and the box around the differing pixels is taken as the ink. That
 * box has to lie within the face rectangle and share its centre within a small tolerance. One
 * canvas serves all keys, so each turn must repaint it from the background up.
 */
#include "states/KeyCaption.hpp"

#include "assets/AssetFiles.hpp"
#include "gui/DrawHelpers.hpp"
#include "gui/Group.hpp"
#include "gui/Label.hpp"
#include "gui/Texture.hpp"
#include "gui/Widget.hpp"
#include "input/InputTypes.hpp"
#include "support/ProcessDisplay.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace
{

const std::string stagedAssets = std::string(OSTREL_GAME_DIR) + "/assets/";

// The smallest rectangle of pixels that differ by more than the tolerance.
sf::IntRect differingPixels(const sf::Image& first, const sf::Image& second, int tolerance = 40)
{
    // The start values lie beyond the pixels on the opposite side, so the first differing pixel
    // sets all four edges. A right edge still at -1 afterwards means that nothing differed.
    int left = 1 << 20;
    int top = 1 << 20;
    int right = -1;
    int bottom = -1;
    for (unsigned y = 0; y < first.getSize().y; ++y)
    {
        for (unsigned x = 0; x < first.getSize().x; ++x)
        {
            // The loops run over the size of the first image only, and getPixel does not check its
            // coordinates, so the second image must be at least as large.
            const sf::Color a = first.getPixel(x, y);
            const sf::Color b = second.getPixel(x, y);
            // The channel that differs most decides, and alpha is not compared. A red of 20
            // against 60 differs by exactly 40 and does not count at the default tolerance; 20
            // against 61 does.
            if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > tolerance)
            {
                left = std::min(left, static_cast<int>(x));
                top = std::min(top, static_cast<int>(y));
                right = std::max(right, static_cast<int>(x));
                bottom = std::max(bottom, static_cast<int>(y));
            }
        }
    }
    if (right < 0)
        return {};
    // Both edges are pixels inside the box, hence the added one: left 10 and right 12 cover three
    // pixels.
    return {left, top, right - left + 1, bottom - top + 1};
}

} // namespace

// Every key a player can bind, drawn on the key cap picture as the options
// screen draws it; the pictures are kept for people to look at.
TEST(KeyCaptionTest, EveryKeyNameLiesOnTheFaceOfItsCapCentredAtAReadableSize)
{
    useProcessDisplay();
    auto font = std::make_shared<sf::Font>();
    ASSERT_TRUE(font->loadFromFile(stagedAssets + assetFiles::font));
    gui::Widget::setGlobalFont(font);
    gui::Texture cap;
    ASSERT_TRUE(cap.load(stagedAssets + assetFiles::emptyKey.file));

    // Cast to whole pixels, dropping any fraction, so that the face can be compared with the ink
    // box, which is counted in pixels.
    const sf::IntRect face(static_cast<int>(keyCapFace.left), static_cast<int>(keyCapFace.top),
                           static_cast<int>(keyCapFace.width), static_cast<int>(keyCapFace.height));
    const std::string keptFolder = std::string(OSTREL_SCREENSHOT_DIR) + "/key-captions";
    std::filesystem::create_directories(keptFolder);

    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(48, 46));
    const sf::Color panel(20, 26, 44);
    canvas.clear(panel);
    gui::drawTexture(canvas, sf::RenderStates::Default, {0, 0, 48, 46}, cap);
    // A render texture has to be displayed before its texture shows what was drawn. The image
    // copied from it is separate memory, so later drawing on the canvas leaves the reference
    // unchanged.
    canvas.display();
    const sf::Image bare = canvas.getTexture().copyToImage();

    // Copied into an ordered map so that the keys are visited by rising code, which keeps the
    // order of failures steady.
    const std::map<int, std::string> keys(keyCodeToName.begin(), keyCodeToName.end());
    ASSERT_EQ(keys.size(), 101u);
    std::set<std::string> captions;
    for (const auto& [code, name] : keys)
    {
        SCOPED_TRACE(name);
        // The second member of insert's result is false when the caption was already in the set,
        // which is how two keys sharing one caption are found.
        EXPECT_TRUE(captions.insert(keyCaptionText(name)).second) << "two keys show " << keyCaptionText(name);

        auto caption = createKeyCaption(name, {0, 0});
        for (const auto& widget : caption->getWidgets())
        {
            // Each child of the caption must be a label; a failed cast gives null and ends the
            // test before the pointer is used.
            auto label = std::dynamic_pointer_cast<gui::Label>(widget);
            ASSERT_TRUE(label);
            EXPECT_GE(label->getTextSize(), smallestCaptionSize);
        }

        canvas.clear(panel);
        gui::drawTexture(canvas, sf::RenderStates::Default, {0, 0, 48, 46}, cap);
        sf::RenderStates states;
        states.transform.translate(caption->getPosition());
        caption->draw(canvas, states);
        canvas.display();
        const sf::Image shown = canvas.getTexture().copyToImage();
        // Saved before the checks on the ink, so the picture of a key that fails them is there to
        // look at.
        shown.saveToFile(keptFolder + "/" + std::to_string(code) + "-" + name + ".png");

        const sf::IntRect ink = differingPixels(bare, shown);
        ASSERT_GT(ink.width, 0);
        EXPECT_GE(ink.left, face.left);
        EXPECT_GE(ink.top, face.top);
        // Left plus width is the first column past the ink, and the same holds for the face, so
        // ink that reaches the last column of the face still passes.
        EXPECT_LE(ink.left + ink.width, face.left + face.width);
        EXPECT_LE(ink.top + ink.height, face.top + face.height);
        // Dividing by 2.0 keeps half pixels: ink from 10 with a width of 5 has its centre at 12.5,
        // where whole-number division would give 12.
        EXPECT_NEAR(ink.left + ink.width / 2.0, face.left + face.width / 2.0, 1.5);
        // The faint edge of a small glyph such as "*" may fall below the ink threshold.
        EXPECT_NEAR(ink.top + ink.height / 2.0, face.top + face.height / 2.0, 2.0);
    }
}
