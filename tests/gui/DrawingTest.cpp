/*
 * Renders single widgets off screen and compares the resulting pixels and sizes with values worked
 * out by hand. The drawing fixture writes small PNG images into a temporary folder, loads them as
 * textures and draws one widget at a time over a known clear colour, so a pixel of that colour
 * means nothing covers it. Tests that need hover, press or drag states first feed events to a Gui
 * and then render the widget again, because the picture depends on the state the events left
 * behind. Label tests add a font to that fixture and measure where the ink of the text falls. The
 * last test uses a real window instead, to see the Gui follow it when it is created anew.
 */
#include "gui/BitmapButton.hpp"
#include "gui/CheckBox.hpp"
#include "gui/CheckBoxRenderer.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "gui/Picture.hpp"
#include "gui/Slider.hpp"
#include "gui/Texture.hpp"

#include "support/DisplayTest.hpp"
#include "support/GuiEvents.hpp"
#include "support/TempFolder.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// Differs from the texture and text colours used in these tests, so a pixel that equals it was
// left uncovered or only covered by something fully transparent.
const sf::Color clearColor(20, 20, 20);

// Gives each test its own image folder and a 400 x 300 canvas. Widgets and the pixels read back
// must stay within that area, because sf::Image::getPixel does not check its coordinates.
class DrawingTest : public DisplayTest
{
protected:
    // A failed assertion here keeps the test body from running, so no test draws on a canvas that
    // could not be created.
    void SetUp() override
    {
        folder = scratch.path;
        ASSERT_TRUE(canvas.create(400, 300));
    }

    // A PNG of one colour, or of two halves (left and right) when a second is given.
    std::string writeImage(const std::string& name, unsigned width, unsigned height, sf::Color left,
                           sf::Color right)
    {
        sf::Image image;
        // The whole image starts in the left colour and the loop then repaints the columns from
        // width / 2 on. At width 40 these are columns 20 to 39; with an odd width the middle
        // column goes to the right half.
        image.create(width, height, left);
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = width / 2; x < width; ++x)
                image.setPixel(x, y, right);
        std::string path = folder + "/" + name;
        // EXPECT rather than ASSERT, because the fatal macros return without a value and so cannot
        // be used in a function that returns one.
        EXPECT_TRUE(image.saveToFile(path));
        return path;
    }

    // Passing the same colour for both halves gives a plain image, so there is one place that
    // writes files.
    std::string writeImage(const std::string& name, unsigned width, unsigned height, sf::Color color)
    {
        return writeImage(name, width, height, color, color);
    }

    // When loading fails the test is marked as failed but goes on with the empty texture, for the
    // same reason as in writeImage.
    gui::Texture loadTexture(const std::string& path)
    {
        gui::Texture texture;
        EXPECT_TRUE(texture.load(path));
        return texture;
    }

    // Draws the widget alone at its own position and returns what it shows.
    sf::Image render(const gui::Widget& widget)
    {
        // The canvas is shared by all renders of a test, so without this the previous picture
        // would remain under the new one.
        canvas.clear(clearColor);
        sf::RenderStates states;
        // A widget draws itself from its own origin. The translation puts it where it lies on the
        // screen, so the tests can use the same coordinates for pixels and for mouse events.
        states.transform.translate(widget.getAbsolutePosition());
        widget.draw(canvas, states);
        // Must come before the texture is read: until display() is called, the texture of an
        // sf::RenderTexture need not hold what was drawn.
        canvas.display();
        // This is a copy in main memory, so an image a test keeps is not changed by later renders.
        return canvas.getTexture().copyToImage();
    }

    TempFolder scratch{"ostrel-gui"};
    std::string folder;
    sf::RenderTexture canvas;
};

// Covers a full load, a load of a part, a part that is clipped, and failures that must leave the
// texture empty.
TEST_F(DrawingTest, TexturesLoadWholeOrInPartAndFailWithoutCrashing)
{
    std::string halves = writeImage("halves.png", 40, 20, sf::Color::Red, sf::Color::Blue);

    gui::Texture whole;
    EXPECT_TRUE(whole.load(halves));
    EXPECT_TRUE(whole.isLoaded());
    EXPECT_EQ(whole.getImageSize(), sf::Vector2u(40, 20));

    gui::Texture right;
    // The part starts at column 20, exactly where the blue half begins, so pixel (0, 0) of the
    // loaded texture is blue instead of red.
    EXPECT_TRUE(right.load(halves, sf::IntRect(20, 0, 20, 20)));
    EXPECT_EQ(right.getImageSize(), sf::Vector2u(20, 20));
    EXPECT_EQ(right.getTexture()->copyToImage().getPixel(0, 0), sf::Color::Blue);

    // A part reaching past the image keeps what lies inside it.
    gui::Texture clipped;
    // The part asks for x 30 to 80 and y 10 to 60. Cut to the 40 x 20 image, x 30 to 40 and y 10
    // to 20 remain, which is 10 x 10.
    EXPECT_TRUE(clipped.load(halves, sf::IntRect(30, 10, 50, 50)));
    EXPECT_EQ(clipped.getImageSize(), sf::Vector2u(10, 10));

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a texture tries to read it.
    std::ofstream(folder + "/broken.png") << "not an image";
    struct Failure
    {
        std::string path;
        sf::IntRect part;
    };
    // An empty part stands for the whole image, so the first three entries fail because of the
    // path alone. The last two name a good file but a part wholly outside it and a part of
    // negative width.
    const Failure failures[] = {{folder + "/missing.png", {}},
                                {folder + "/broken.png", {}},
                                {folder, {}},
                                {halves, {100, 100, 10, 10}},
                                {halves, {0, 0, -5, 10}}};
    for (const Failure& failure : failures)
    {
        gui::Texture texture;
        // The good load comes first so that the failing one has something to drop. A texture that
        // kept its old 40 x 20 image after a failure would be caught by the two checks at the end.
        EXPECT_TRUE(texture.load(halves));
        EXPECT_FALSE(texture.load(failure.path, failure.part)) << failure.path;
        EXPECT_FALSE(texture.isLoaded());
        EXPECT_EQ(texture.getImageSize(), sf::Vector2u(0, 0));
    }
}

// The natural size comes from the image, and setSize then stretches the image over the new area
// instead of cropping it.
TEST_F(DrawingTest, APictureIsAsLargeAsItsImageUntilResizedAndIsDrawnStretched)
{
    // Not smoothed, so the edge between the halves stays sharp when stretched.
    gui::Texture texture;
    ASSERT_TRUE(texture.load(writeImage("portrait.png", 40, 20, sf::Color::Red, sf::Color::Blue), {}, {}, false));
    auto picture = gui::Picture::create(std::make_shared<gui::Texture>(texture));
    EXPECT_EQ(picture->getSize(), sf::Vector2f(40, 20));

    picture->setPosition(10, 10);
    picture->setSize(picture->getSize() * 1.5f);
    EXPECT_EQ(picture->getSize(), sf::Vector2f(60, 30));

    sf::Image shown = render(*picture);
    // Tolerance 0 accepts the exact colour only. Each 20 pixel half becomes 20 * 1.5 = 30 wide, so
    // red covers x 10 to 39 and blue starts at 40; both are 20 * 1.5 = 30 tall.
    EXPECT_EQ(inkBounds(shown, {0, 0, 200, 100}, sf::Color::Red, 0), sf::IntRect(10, 10, 30, 30));
    EXPECT_EQ(inkBounds(shown, {0, 0, 200, 100}, sf::Color::Blue, 0), sf::IntRect(40, 10, 30, 30));

    // A null texture pointer is accepted and gives a picture of no size.
    EXPECT_EQ(gui::Picture::create(std::shared_ptr<gui::Texture>())->getSize(), sf::Vector2f(0, 0));
}

// The recipe the menu screens use so that only the textures show.
void makeEveryColorTransparent(gui::ButtonRenderer& renderer)
{
    // Border and background each have a separate colour for every combination of states set here.
    // All of them have to be cleared, or a frame or fill could appear as soon as the button enters
    // the state that was left out.
    const sf::Color none = sf::Color::Transparent;
    renderer.setBorderColor(none);
    renderer.setBorderColorDisabled(none);
    renderer.setBorderColorDown(none);
    renderer.setBorderColorFocused(none);
    renderer.setBorderColorHover(none);
    renderer.setBorderColorDownDisabled(none);
    renderer.setBorderColorDownFocused(none);
    renderer.setBorderColorDownHover(none);
    renderer.setBackgroundColor(none);
    renderer.setBackgroundColorDisabled(none);
    renderer.setBackgroundColorDown(none);
    renderer.setBackgroundColorFocused(none);
    renderer.setBackgroundColorHover(none);
    renderer.setBackgroundColorDownDisabled(none);
    renderer.setBackgroundColorDownFocused(none);
    renderer.setBackgroundColorDownHover(none);
}

// Walks one button through a series of mouse events and renders it after each, so both the chosen
// texture and the exact area it covers are checked in every state.
TEST_F(DrawingTest, AButtonShowsItsHoverTextureOnlyWhileHoveredAndNoColourOnceTransparent)
{
    // Texture with a see-through middle stripe, so a background would show.
    sf::Image image;
    // Stretched from 20 x 10 to 200 x 100, each image pixel becomes a 10 x 10 block. The clear
    // column 10 therefore covers x 200 to 209 of the button placed at x = 100.
    image.create(20, 10, sf::Color(0, 0, 200));
    for (unsigned y = 0; y < 10; ++y)
        image.setPixel(10, y, sf::Color::Transparent);
    ASSERT_TRUE(image.saveToFile(folder + "/normal.png"));
    gui::Texture normal = loadTexture(folder + "/normal.png");
    gui::Texture hover = loadTexture(writeImage("hover.png", 20, 10, sf::Color(0, 200, 0)));

    gui::Gui gui;
    auto button = gui::BitmapButton::create();
    button->getRenderer()->setTexture(normal);
    button->getRenderer()->setTextureHover(hover);
    button->setPosition(100, 100);
    button->setSize(200, 100);
    gui.add(button);
    // Ten pixels larger than the button on each side, so colour spilling over an edge would widen
    // the measured bounds instead of being cut off by the search area.
    const sf::IntRect around(90, 90, 220, 120);

    // The default look frames the button, which is what the recipe removes.
    sf::Image framed = render(*button);
    EXPECT_FALSE(nearColor(framed.getPixel(100, 150), sf::Color(0, 0, 200)));

    makeEveryColorTransparent(*button->getRenderer());
    struct Step
    {
        sf::Event event;
        sf::Color expected;
    };
    // Once hovered the button has the focus, which looks hovered too and
    // stays when the mouse leaves, until the focus goes elsewhere.
    const Step steps[] = {{mouseMove(10, 10), sf::Color(0, 0, 200)},
                          {mouseMove(150, 150), sf::Color(0, 200, 0)},
                          {mousePress(150, 150), sf::Color(0, 200, 0)},
                          {mouseMove(350, 150), sf::Color(0, 200, 0)},
                          {mouseRelease(350, 150), sf::Color(0, 200, 0)},
                          {mouseMove(299, 199), sf::Color(0, 200, 0)},
                          {mouseMove(300, 200), sf::Color(0, 200, 0)},
                          {mousePress(10, 10), sf::Color(0, 0, 200)}};
    // The order matters, as each step builds on the state left by the one before. (299, 199) is
    // the last pixel inside the button and (300, 200) the first outside; the button stays green
    // there because it has the focus, and only the press on empty space at (10, 10) turns it blue
    // again.
    for (const Step& step : steps)
    {
        gui.handleEvent(step.event);
        sf::Image shown = render(*button);
        // Every corner and edge pixel is texture, nothing else is drawn around it.
        EXPECT_EQ(inkBounds(shown, around, step.expected, 0), sf::IntRect(100, 100, 200, 100));
        // First and last pixel of the 200 x 100 area, followed by the pixels just left and right
        // of it, which must be untouched.
        EXPECT_EQ(shown.getPixel(100, 100), step.expected);
        EXPECT_EQ(shown.getPixel(299, 199), step.expected);
        EXPECT_EQ(shown.getPixel(99, 150), clearColor);
        EXPECT_EQ(shown.getPixel(300, 150), clearColor);
    }

    // The see-through stripe of the normal texture shows what lies beneath.
    sf::Image shown = render(*button);
    // The last step took hover and focus away, so the normal texture with its stripe is showing. x
    // = 205 is the middle of the stripe, away from edges that smoothing could blend.
    EXPECT_TRUE(nearColor(shown.getPixel(205, 150), clearColor, 2));
}

// The texture's alpha decides where the button can be hit, while the colour and offset for the
// down state change only how it looks.
TEST_F(DrawingTest, AButtonIsHitOnlyWhereItsPictureIsSolidAndSinksWhileHeld)
{
    // The left quarter is clear and the next column only a faint glow.
    sf::Image image;
    image.create(20, 10, sf::Color(0, 0, 200));
    for (unsigned y = 0; y < 10; ++y)
    {
        for (unsigned x = 0; x < 5; ++x)
            image.setPixel(x, y, sf::Color::Transparent);
        // An alpha of 60 out of 255 is visible but too faint to count as solid for the mouse.
        image.setPixel(5, y, sf::Color(0, 0, 200, 60));
    }
    ASSERT_TRUE(image.saveToFile(folder + "/margin.png"));

    gui::Gui gui;
    auto button = gui::BitmapButton::create();
    button->getRenderer()->setTexture(loadTexture(folder + "/margin.png"));
    makeEveryColorTransparent(*button->getRenderer());
    // The down colour multiplies the texture: 200 * 128 / 255 is about 100, the blue expected
    // while the button is held.
    button->getRenderer()->setTextureColorDown(sf::Color(128, 128, 128));
    // Moves the picture down by two screen pixels, not by two pixels of the stretched image, which
    // would be 20. Rows 100 and 101 are bared and row 102 becomes the first one drawn.
    button->getRenderer()->setTextureOffsetDown({0, 2});
    button->setPosition(100, 100);
    button->setSize(200, 100);
    int presses = 0;
    button->onPress.connect([&] { ++presses; });
    gui.add(button);

    // With ten screen pixels to each image column, x = 120 falls in column 2, which is clear, and
    // x = 155 in column 5, the faint one. Both lie within the button's rectangle, yet neither may
    // hover or press it.
    for (int x : {120, 155})
    {
        gui.handleEvent(mouseMove(x, 150));
        EXPECT_FALSE(button->isHovered()) << x;
        gui.handleEvent(mousePress(x, 150));
        gui.handleEvent(mouseRelease(x, 150));
    }
    EXPECT_EQ(presses, 0);

    // x = 200 falls in column 10, which is solid.
    gui.handleEvent(mouseMove(200, 150));
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(render(*button).getPixel(200, 100), sf::Color(0, 0, 200));
    gui.handleEvent(mousePress(200, 150));
    // Rendered between press and release, since the darker, sunken look lasts only while the
    // button is held.
    sf::Image held = render(*button);
    EXPECT_TRUE(nearColor(held.getPixel(200, 150), sf::Color(0, 0, 100), 2));
    EXPECT_EQ(held.getPixel(200, 101), clearColor);
    EXPECT_TRUE(nearColor(held.getPixel(200, 102), sf::Color(0, 0, 100), 2));
    gui.handleEvent(mouseRelease(200, 150));
    EXPECT_EQ(presses, 1);
    // The top row is covered again, so the release has undone the offset as well as the darkening.
    EXPECT_EQ(render(*button).getPixel(200, 100), sf::Color(0, 0, 200));
}

// Caption and box act as one widget: the mouse over either lights both, and a click on the caption
// toggles the box.
TEST_F(DrawingTest, ACheckBoxsCaptionPictureLightsUpWithItAndTicksIt)
{
    auto look = std::make_shared<gui::CheckBoxRenderer>();
    look->setTextureUnchecked(loadTexture(writeImage("unchecked.png", 8, 8, sf::Color(100, 100, 100))));
    look->setTextureChecked(loadTexture(writeImage("checked.png", 8, 8, sf::Color(0, 100, 0))));
    // Cleared for checked and unchecked, with and without hover, so that the sampled pixels come
    // from the textures alone.
    look->setBorderColor(sf::Color::Transparent);
    look->setBorderColorHover(sf::Color::Transparent);
    look->setBorderColorChecked(sf::Color::Transparent);
    look->setBorderColorCheckedHover(sf::Color::Transparent);
    look->setTextureLightHover(sf::Color(60, 60, 60));
    // The box goes from 100 to 100 * 128 / 255, about 50, while it is held.
    look->setTextureColorDown(sf::Color(128, 128, 128));

    gui::Gui gui;
    auto checkBox = gui::CheckBox::create();
    checkBox->setRenderer(look);
    checkBox->setSize(32, 32);
    // The box covers x 300 to 331. The caption's rectangle is relative to the box, so it begins at
    // 300 - 250 = 50 and ends before 250, leaving a gap from 250 to 299.
    checkBox->setPosition(300, 100);
    // The caption lies left of the box, as the options screen's plates do.
    checkBox->setCaptionPicture(loadTexture(writeImage("caption.png", 20, 8, sf::Color(200, 0, 0))),
                                loadTexture(writeImage("captionHover.png", 20, 8, sf::Color(250, 200, 0))),
                                sf::FloatRect(-250, 0, 200, 32));
    std::vector<bool> reported;
    checkBox->onChange.connect([&](bool checked) { reported.push_back(checked); });
    gui.add(checkBox);

    // An event and the colours that the caption and the box must show right after it.
    struct Step
    {
        sf::Event event;
        sf::Color caption;
        sf::Color box;
    };
    const Step steps[] = {
        {mouseMove(10, 10), sf::Color(200, 0, 0), sf::Color(100, 100, 100)},
        // Over the caption: both light up, the box by 60/255 of its own colour.
        {mouseMove(60, 110), sf::Color(250, 200, 0), sf::Color(124, 124, 124)},
        // Held: the box darkens.
        {mousePress(60, 110), sf::Color(250, 200, 0), sf::Color(50, 50, 50)},
        {mouseRelease(60, 110), sf::Color(250, 200, 0), sf::Color(0, 124, 0)},
        // Between the caption and the box is neither.
        {mouseMove(275, 110), sf::Color(200, 0, 0), sf::Color(0, 100, 0)},
        {mouseMove(310, 110), sf::Color(250, 200, 0), sf::Color(0, 124, 0)},
    };
    // The light adds 100 * 60 / 255, about 24, which gives 124. While held, the box shows 50 and
    // not 124 * 128 / 255 = 62, so the down colour replaces the light instead of adding to it. The
    // release switches to the checked texture, still lit because the mouse has not left the
    // caption.
    for (const Step& step : steps)
    {
        gui.handleEvent(step.event);
        sf::Image shown = render(*checkBox);
        EXPECT_TRUE(nearColor(shown.getPixel(60, 110), step.caption, 2));
        EXPECT_TRUE(nearColor(shown.getPixel(315, 115), step.box, 2));
        EXPECT_EQ(shown.getPixel(275, 110), clearColor);
    }
    // One click gives one report, and the hover changes around it give none.
    EXPECT_EQ(reported, std::vector<bool>({true}));
}

// The thumb's look follows the mouse in the order plain, lit, dark and plain again, with the value
// staying at the middle throughout.
TEST_F(DrawingTest, TheSliderThumbIsLitUnderTheMouseAndDarkerWhileDragged)
{
    gui::Gui gui;
    auto slider = gui::Slider::create(0, 100);
    slider->setPosition(100, 100);
    slider->setSize(200, 32);
    slider->setValue(50);
    slider->getRenderer()->setTextureTrack(loadTexture(writeImage("track.png", 20, 4, sf::Color(80, 80, 80))));
    slider->getRenderer()->setTextureThumb(loadTexture(writeImage("thumb.png", 8, 16, sf::Color(100, 100, 0))));
    slider->getRenderer()->setBorderColor(sf::Color::Transparent);
    slider->getRenderer()->setThumbLightHover(sf::Color(60, 60, 60));
    slider->getRenderer()->setThumbColorDown(sf::Color(128, 128, 128));
    gui.add(slider);

    // The centre of the thumb: value 50 of 100 lies halfway along the 200 pixels that start at x =
    // 100, and half of the height 32 below y = 100 is 116.
    const sf::Vector2u thumb(200, 116);
    EXPECT_EQ(render(*slider).getPixel(thumb.x, thumb.y), sf::Color(100, 100, 0));
    gui.handleEvent(mouseMove(200, 116));
    // Lit by its own colour times 60 / 255: 100 + 24 = 124. The blue part is 0 and stays 0.
    EXPECT_TRUE(nearColor(render(*slider).getPixel(thumb.x, thumb.y), sf::Color(124, 124, 0), 2));
    gui.handleEvent(mousePress(200, 116));
    EXPECT_TRUE(nearColor(render(*slider).getPixel(thumb.x, thumb.y), sf::Color(50, 50, 0), 2));
    gui.handleEvent(mouseRelease(200, 116));
    // The thumb loses its light as soon as the mouse leaves, even though the slider was the last
    // widget pressed; a button would still look hovered at this point.
    gui.handleEvent(mouseMove(10, 10));
    EXPECT_EQ(render(*slider).getPixel(thumb.x, thumb.y), sf::Color(100, 100, 0));
}

// A renderer can be shared between widgets. The checked state belongs to each box, while the
// textures are read from the common look.
TEST_F(DrawingTest, CheckBoxesSharingOneLookShowTheirOwnStateAndFollowChangesOfTheLook)
{
    auto look = std::make_shared<gui::CheckBoxRenderer>();
    look->setTextureUnchecked(loadTexture(writeImage("unchecked.png", 8, 8, sf::Color(128, 128, 128))));
    look->setTextureChecked(loadTexture(writeImage("checked.png", 8, 8, sf::Color(255, 128, 0))));
    look->setBorderColor(sf::Color::Transparent);
    look->setBorderColorChecked(sf::Color::Transparent);
    look->setBorderColorHover(sf::Color::Transparent);
    look->setBorderColorCheckedHover(sf::Color::Transparent);

    auto first = gui::CheckBox::create();
    auto second = gui::CheckBox::create();
    for (auto* checkBox : {first.get(), second.get()})
    {
        checkBox->setRenderer(look);
        checkBox->setSize(32, 32);
    }
    first->setPosition(10, 10);
    second->setPosition(60, 10);
    second->setChecked(true);

    EXPECT_EQ(render(*first).getPixel(10, 10), sf::Color(128, 128, 128));
    EXPECT_EQ(render(*second).getPixel(60, 10), sf::Color(255, 128, 0));

    // Replaced after both boxes were given the look, so a box that had kept the old texture would
    // still show orange.
    look->setTextureChecked(loadTexture(writeImage("checked2.png", 8, 8, sf::Color(0, 128, 255))));
    first->setChecked(true);
    // (41, 41) is the last pixel of the 32 x 32 box at (10, 10), as 10 + 32 - 1 = 41; likewise x =
    // 91 for the box at 60. Looking at the far corner also shows that the new texture fills the
    // box.
    EXPECT_EQ(render(*first).getPixel(41, 41), sf::Color(0, 128, 255));
    EXPECT_EQ(render(*second).getPixel(91, 41), sf::Color(0, 128, 255));
}

TEST_F(DrawingTest, TheSliderThumbStandsAtTheValue)
{
    auto slider = gui::Slider::create(0, 100);
    slider->setPosition(100, 100);
    slider->setSize(200, 32);
    slider->getRenderer()->setTextureTrack(loadTexture(writeImage("track.png", 20, 4, sf::Color(80, 80, 80))));
    slider->getRenderer()->setTextureThumb(loadTexture(writeImage("thumb.png", 8, 16, sf::Color(255, 255, 0))));
    slider->getRenderer()->setBorderColor(sf::Color::Transparent);

    // Both ends are included, since there the thumb hangs half over the track: at 0 it is centred
    // on x = 100 and at 100 on x = 300. That is why the whole canvas is searched.
    for (float value : {0.f, 25.f, 73.f, 100.f})
    {
        slider->setValue(value);
        sf::IntRect thumb = inkBounds(render(*slider), {0, 0, 400, 300}, sf::Color(255, 255, 0), 0);
        // Half as wide as tall, like its image, centred on the value's point.
        EXPECT_EQ(thumb.width, 16);
        EXPECT_EQ(thumb.height, 32);
        // 200 pixels for 100 units make two pixels per unit, so value 73 belongs at 100 + 146 =
        // 246. One pixel is allowed for rounding.
        EXPECT_NEAR(thumb.left + thumb.width / 2.f, 100 + 2 * value, 1) << value;
    }
}

// Adds a font, without which text has neither size nor ink. The labels in these tests are never
// added to the gui, so they count on setFont reaching them as well.
class LabelTest : public DrawingTest
{
protected:
    void SetUp() override
    {
        // The override hides the base version, so it has to be called to get the folder and the
        // canvas.
        DrawingTest::SetUp();
        ASSERT_TRUE(gui.setFont(testFontPath()));
    }

    gui::Gui gui;
};

TEST_F(LabelTest, FitsItsTextPlusPaddingUntilGivenASize)
{
    auto plain = gui::Label::create("Volume 73");
    auto padded = gui::Label::create("Volume 73");
    // The order is left, top, right, bottom. It adds 5 + 15 = 20 to the width and 10 + 20 = 30 to
    // the height, the difference expected below.
    padded->getRenderer()->setPadding(5, 10, 15, 20);
    plain->setTextSize(35);
    padded->setTextSize(35);

    // Kept as the baseline, because the same label is changed step by step afterwards.
    sf::Vector2f plainSize = plain->getSize();
    EXPECT_GT(plainSize.x, 100);
    EXPECT_LT(plainSize.x, 250);
    EXPECT_NEAR(plainSize.y, 41, 2);
    EXPECT_EQ(padded->getSize() - plainSize, sf::Vector2f(20, 30));

    // Longer text, bigger text and bold text all make it grow.
    plain->setText("Volume 100");
    EXPECT_GT(plain->getSize().x, plainSize.x);
    sf::Vector2f longer = plain->getSize();
    plain->getRenderer()->setTextStyle(sf::Text::Bold);
    EXPECT_GT(plain->getSize().x, longer.x);
    plain->setTextSize(70);
    // Twice the text size should give about twice the height; the factor 1.9 leaves room for line
    // heights that are rounded to whole pixels.
    EXPECT_GT(plain->getSize().y, 1.9f * plainSize.y);

    // An empty label is one line tall, so it can be placed before it has text.
    EXPECT_EQ(gui::Label::create()->getSize().x, 0);
    EXPECT_GT(gui::Label::create()->getSize().y, 0);

    // An explicit size ends the automatic fitting, so the longer text set next must not change it.
    plain->setSize(48, 46);
    plain->setText("a much longer text than fits");
    EXPECT_EQ(plain->getSize(), sf::Vector2f(48, 46));
}

// One set of alignments and paddings. The name serves both as the test's suffix and as its printed
// form.
struct AlignmentCase
{
    const char* name;
    gui::Label::HorizontalAlignment horizontal;
    gui::Label::VerticalAlignment vertical;
    float left, top, right, bottom;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AlignmentCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const AlignmentCase& c, std::ostream* out)
{
    *out << c.name;
}

// LabelTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class LabelAlignmentTest : public LabelTest, public ::testing::WithParamInterface<AlignmentCase>
{
};

// "H" drawn at size 40 inside a 300 x 120 label at (50, 50): its ink is about
// 24 wide and 29 tall, and sits a few pixels below the top of its line.
TEST_P(LabelAlignmentTest, PlacesTheTextInsideThePaddingAsAligned)
{
    const AlignmentCase& c = GetParam();
    auto label = gui::Label::create("H");
    label->setTextSize(40);
    label->setPosition(50, 50);
    label->setSize(300, 120);
    label->getRenderer()->setTextColor(sf::Color::White);
    label->getRenderer()->setPadding(c.left, c.top, c.right, c.bottom);
    label->setHorizontalAlignment(c.horizontal);
    label->setVerticalAlignment(c.vertical);

    // Uses the default tolerance instead of 0, because the edges of glyphs are blended with the
    // background.
    sf::IntRect ink = inkBounds(render(*label), {0, 0, 400, 300}, sf::Color::White);
    // Fatal, because without any ink the position checks below would compare meaningless numbers.
    ASSERT_GT(ink.width, 0);
    EXPECT_NEAR(ink.height, 29, 2);

    // The label spans x 50 to 350 and y 50 to 170, and padding shrinks this from each side. With
    // left 60 and top 30 the inner area is x 110 to 350 and y 80 to 170, so centred text moves to
    // x = 230.
    float innerLeft = 50 + c.left, innerRight = 350 - c.right;
    float innerTop = 50 + c.top, innerBottom = 170 - c.bottom;
    // Taken from the label because it depends on the font; the vertical checks place this whole
    // line, not just the ink.
    float lineHeight = label->getTextBlockSize().y;
    switch (c.horizontal)
    {
    case gui::Label::HorizontalAlignment::Left:
        EXPECT_NEAR(ink.left, innerLeft, 5);
        break;
    case gui::Label::HorizontalAlignment::Center:
        EXPECT_NEAR(ink.left + ink.width / 2.f, (innerLeft + innerRight) / 2, 3);
        break;
    case gui::Label::HorizontalAlignment::Right:
        // left + width is the first column after the ink, so it is compared with the inner edge
        // itself: 350 without padding, 325 with 25 on the right.
        EXPECT_NEAR(ink.left + ink.width, innerRight, 1);
        break;
    }
    // A capital's ink starts this far below the top of its line: the text
    // size less the capital's height.
    float inkOffset = 40 - 29;
    // The line is what gets aligned, so each case first finds the top of the line and then adds
    // the 11 pixels down to the ink.
    switch (c.vertical)
    {
    case gui::Label::VerticalAlignment::Top:
        EXPECT_NEAR(ink.top, innerTop + inkOffset, 4);
        break;
    case gui::Label::VerticalAlignment::Center:
        EXPECT_NEAR(ink.top, (innerTop + innerBottom - lineHeight) / 2 + inkOffset, 4);
        break;
    case gui::Label::VerticalAlignment::Bottom:
        EXPECT_NEAR(ink.top, innerBottom - lineHeight + inkOffset, 4);
        break;
    }
}

using H = gui::Label::HorizontalAlignment;
using V = gui::Label::VerticalAlignment;
// The four numbers are left, top, right and bottom padding. Names must be unique and made of
// letters, digits or underscores, because the function at the end turns them into test names.
INSTANTIATE_TEST_SUITE_P(Alignments, LabelAlignmentTest,
                         ::testing::Values(AlignmentCase{"LeftTop", H::Left, V::Top, 0, 0, 0, 0},
                                           AlignmentCase{"LeftTopPadded", H::Left, V::Top, 20, 15, 0, 0},
                                           AlignmentCase{"CenterCenter", H::Center, V::Center, 0, 0, 0, 0},
                                           AlignmentCase{"CenterCenterPadded", H::Center, V::Center, 60, 30, 0, 0},
                                           AlignmentCase{"RightBottom", H::Right, V::Bottom, 0, 0, 0, 0},
                                           AlignmentCase{"RightBottomPadded", H::Right, V::Bottom, 0, 0, 25, 12},
                                           AlignmentCase{"CenterTopKeySlot", H::Center, V::Top, 0, 5, 0, 0}),
                         [](const ::testing::TestParamInfo<AlignmentCase>& info) { return std::string(info.param.name); });

TEST_F(LabelTest, DrawsBackgroundAndBorderOnlyWhenTheyAreNotTransparent)
{
    auto label = gui::Label::create("0");
    label->setPosition(20, 20);
    label->setSize(100, 50);
    label->getRenderer()->setTextColor(sf::Color::White);
    label->getRenderer()->setBorders(2);
    label->getRenderer()->setBorderColor(sf::Color::Red);
    label->getRenderer()->setBackgroundColor(sf::Color(0, 0, 120));

    sf::Image shown = render(*label);
    // The border is 2 pixels wide and lies inside the label's size: columns 20 and 21 are red, and
    // the background begins at column 22.
    EXPECT_EQ(shown.getPixel(20, 20), sf::Color::Red);
    EXPECT_EQ(shown.getPixel(21, 40), sf::Color::Red);
    EXPECT_EQ(shown.getPixel(22, 40), sf::Color(0, 0, 120));

    label->getRenderer()->setBorderColor(sf::Color::Transparent);
    label->getRenderer()->setBackgroundColor(sf::Color::Transparent);
    shown = render(*label);
    EXPECT_EQ(shown.getPixel(20, 20), clearColor);
    EXPECT_EQ(shown.getPixel(22, 40), clearColor);
    // The text is still drawn, so clearing the two colours has not hidden the label as a whole.
    EXPECT_GT(inkBounds(shown, {0, 0, 400, 300}, sf::Color::White).width, 0);
}

} // namespace

namespace
{

// Works on a real window, so it takes only the display check and not the canvas and image folder
// of DrawingTest.
class RecreatedWindowTest : public DisplayTest
{
};

// The fullscreen switch re-creates the window on the same object.
TEST_F(RecreatedWindowTest, TheGuiKeepsItsTargetAndFollowsTheNewSize)
{
    sf::RenderWindow window(sf::VideoMode(320, 240), "first");
    gui::Gui gui(window);
    auto cover = gui::BitmapButton::create();
    // Percentages are relative to the parent, here the Gui's view, so the size has to be worked
    // out again whenever the view changes.
    cover->setSize("100%", "100%");
    int presses = 0;
    cover->onPress.connect([&] { ++presses; });
    gui.add(cover);
    gui.draw();
    EXPECT_EQ(cover->getSize(), sf::Vector2f(320, 240));

    window.create(sf::VideoMode(640, 480), "second");
    // create() opens a new window in the same sf::RenderWindow object, so the pointer held by the
    // Gui is still valid.
    EXPECT_EQ(gui.getTarget(), &window);
    window.clear();
    // No Resized event is passed in, so drawing alone has to notice the new size and lay out the
    // widgets again.
    gui.draw();
    window.display();
    EXPECT_EQ(gui.getView().getSize(), sf::Vector2f(640, 480));
    EXPECT_EQ(cover->getSize(), sf::Vector2f(640, 480));

    // The point lies outside the former 320 x 240 area, so the press counts only if the mouse is
    // mapped with the new size.
    gui.handleEvent(mousePress(600, 400));
    gui.handleEvent(mouseRelease(600, 400));
    EXPECT_EQ(presses, 1);
    // The window's own view is left alone.
    EXPECT_EQ(window.getView().getSize(), window.getDefaultView().getSize());
}

} // namespace
