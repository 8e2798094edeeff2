/*
 * Opens a real window with a button, a checkbox, a slider and labels, moves the real pointer over
 * them and checks both what the widgets report and which pixels appear. The fixture writes plain
 * coloured textures to a scratch folder, loads them into the widgets and records the signals in
 * counters and lists. Input goes out through an outside command and comes back as window events,
 * so frames have to be pumped after each command before a result can be read. Screenshots are then
 * searched for the known colours. The window sits at the screen's origin, so widget coordinates
 * serve as screen coordinates too.
 */
#include "gui/BitmapButton.hpp"
#include "gui/CheckBox.hpp"
#include "gui/Gui.hpp"
#include "gui/Label.hpp"
#include "gui/Slider.hpp"
#include "gui/Texture.hpp"

#include "support/Command.hpp"
#include "support/DisplayTest.hpp"
#include "support/TempFolder.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A real window on a virtual display, driven by xdotool the way a person uses
// the mouse; what it shows is read back from screenshots of the display.
namespace
{

// Flat colours that differ clearly from one another, so that a colour found in a screenshot tells
// which texture or background is showing.
const sf::Color windowColor(30, 30, 30);
const sf::Color buttonNormal(0, 0, 200);
const sf::Color buttonHover(0, 200, 0);
const sf::Color boxUnchecked(128, 128, 128);
const sf::Color boxChecked(255, 128, 0);
const sf::Color trackColor(80, 80, 80);
const sf::Color thumbColor(255, 255, 0);
const sf::Color labelBackground(0, 0, 120);

// The centres are used as mouse targets: 147, 98 for the button and 66, 216 for the checkbox.
// Moving an area means moving those numbers in the tests as well.
const sf::FloatRect buttonArea(50, 50, 194, 96);
const sf::FloatRect checkBoxArea(50, 200, 32, 32);
const sf::FloatRect sliderArea(50, 300, 200, 32);

struct LabelCase
{
    const char* text;
    gui::Label::HorizontalAlignment horizontal;
    gui::Label::VerticalAlignment vertical;
    sf::FloatRect area;
};

// Four different values, so that a mix-up of sides shows up as shifted text.
const float labelPadding[4] = {12, 8, 16, 6}; // left, top, right, bottom
const unsigned labelTextSize = 30;
// Between them the three labels use each horizontal and each vertical alignment once. The texts
// are capitals without descenders, so the height of their ink is the height of a capital.
const LabelCase labelCases[] = {
    {"LEFT", gui::Label::HorizontalAlignment::Left, gui::Label::VerticalAlignment::Top, {20, 420, 240, 90}},
    {"MIDDLE", gui::Label::HorizontalAlignment::Center, gui::Label::VerticalAlignment::Center, {280, 420, 240, 90}},
    {"RIGHT", gui::Label::HorizontalAlignment::Right, gui::Label::VerticalAlignment::Bottom, {540, 420, 240, 90}}};

class WindowDemoTest : public DisplayTest
{
protected:
    void SetUp() override
    {
        folder = scratch.path;
        // A folder for each test, named after it, so that screenshots of the same name from
        // different tests do not overwrite one another.
        screenshotFolder = std::string(OSTREL_GUI_SCREENSHOT_DIR) + "/" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(screenshotFolder);

        window.create(sf::VideoMode(800, 600), "GUI demo", sf::Style::Default);
        window.setFramerateLimit(60);
        // At the origin, because the mouse commands and the crop of the screenshots use screen
        // coordinates.
        window.setPosition({0, 0});
        gui.setTarget(window);
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without a
        // font. The font comes before the widgets that need it to measure their text.
        ASSERT_TRUE(gui.setFont(testFontPath()));
        buildScreen();
        // Time for the window to appear and for the first frames to reach the display before a
        // test takes a screenshot.
        pump(400);
    }

    void TearDown() override
    {
        // Empties the Gui while the window it draws to is still open.
        gui.removeAllWidgets();
        window.close();
    }

    // Goes through a file, so loading is exercised too. The name becomes the file name and has to
    // differ between textures. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    gui::Texture solidTexture(const std::string& name, sf::Color color)
    {
        sf::Image image;
        image.create(16, 16, color);
        std::string path = folder + "/" + name + ".png";
        EXPECT_TRUE(image.saveToFile(path));
        gui::Texture texture;
        EXPECT_TRUE(texture.load(path));
        return texture;
    }

    void buildScreen()
    {
        button = gui::BitmapButton::create();
        auto buttonLook = button->getRenderer();
        // No texture is given for the pressed state; a button held down goes on showing the hover
        // one.
        buttonLook->setTexture(solidTexture("button", buttonNormal));
        buttonLook->setTextureHover(solidTexture("buttonHover", buttonHover));
        const sf::Color none = sf::Color::Transparent;
        // Every border and background colour set here becomes transparent, whatever the state. A
        // visible border would cover the edge pixels of the texture and fail the exact match in
        // expectOnlyTexture.
        for (auto set : {&gui::ButtonRenderer::setBorderColor, &gui::ButtonRenderer::setBorderColorDisabled,
                         &gui::ButtonRenderer::setBorderColorDown, &gui::ButtonRenderer::setBorderColorFocused,
                         &gui::ButtonRenderer::setBorderColorHover, &gui::ButtonRenderer::setBorderColorDownDisabled,
                         &gui::ButtonRenderer::setBorderColorDownFocused, &gui::ButtonRenderer::setBorderColorDownHover,
                         &gui::ButtonRenderer::setBackgroundColor, &gui::ButtonRenderer::setBackgroundColorDisabled,
                         &gui::ButtonRenderer::setBackgroundColorDown, &gui::ButtonRenderer::setBackgroundColorFocused,
                         &gui::ButtonRenderer::setBackgroundColorHover,
                         &gui::ButtonRenderer::setBackgroundColorDownDisabled,
                         &gui::ButtonRenderer::setBackgroundColorDownFocused,
                         &gui::ButtonRenderer::setBackgroundColorDownHover})
            ((*buttonLook).*set)(none);
        button->setPosition(buttonArea.left, buttonArea.top);
        button->setSize(buttonArea.width, buttonArea.height);
        button->onPress.connect([this] { ++presses; });

        auto boxLook = std::make_shared<gui::CheckBoxRenderer>();
        boxLook->setTextureUnchecked(solidTexture("unchecked", boxUnchecked));
        boxLook->setTextureChecked(solidTexture("checked", boxChecked));
        boxLook->setBorderColor(none);
        boxLook->setBorderColorHover(none);
        boxLook->setBorderColorChecked(none);
        boxLook->setBorderColorCheckedHover(none);
        checkBox = gui::CheckBox::create();
        checkBox->setRenderer(boxLook);
        checkBox->setPosition(checkBoxArea.left, checkBoxArea.top);
        checkBox->setSize(checkBoxArea.width, checkBoxArea.height);
        checkBox->onChange.connect([this](bool checked) { checkReports.push_back(checked); });

        // A range of 100 on a track of 200 pixels makes two pixels one unit, which the drag test
        // uses to work out its values.
        slider = gui::Slider::create(0, 100);
        slider->setStep(1);
        slider->setChangeValueOnScroll(true);
        slider->setPosition(sliderArea.left, sliderArea.top);
        slider->setSize(sliderArea.width, sliderArea.height);
        slider->getRenderer()->setTextureTrack(solidTexture("track", trackColor));
        slider->getRenderer()->setTextureThumb(solidTexture("thumb", thumbColor));
        slider->getRenderer()->setBorderColor(none);
        slider->getRenderer()->setBorderColorHover(none);

        // No size is set, so this label fits itself to its text.
        valueLabel = gui::Label::create("0");
        valueLabel->setTextSize(35);
        valueLabel->getRenderer()->setTextColor(sf::Color::White);
        valueLabel->setPosition(300, 296);
        slider->onValueChange.connect([this](float value) {
            // With a step of 1 the values are whole, so the cast for the label loses nothing.
            sliderReports.push_back(value);
            valueLabel->setText(std::to_string(static_cast<int>(value)));
        });

        gui.add(button);
        gui.add(checkBox);
        gui.add(slider);
        gui.add(valueLabel);
        for (const LabelCase& c : labelCases)
        {
            // These labels are not kept in members; the label test finds them again by their text,
            // so the texts must stay distinct.
            auto label = gui::Label::create(c.text);
            label->setTextSize(labelTextSize);
            label->setPosition(c.area.left, c.area.top);
            label->setSize(c.area.width, c.area.height);
            label->setHorizontalAlignment(c.horizontal);
            label->setVerticalAlignment(c.vertical);
            label->getRenderer()->setTextColor(sf::Color::White);
            label->getRenderer()->setBackgroundColor(labelBackground);
            label->getRenderer()->setPadding(labelPadding[0], labelPadding[1], labelPadding[2], labelPadding[3]);
            gui.add(label);
        }
    }

    // Runs frames as the game does: events to the GUI, then drawing.
    void pump(int milliseconds)
    {
        // Runs for a span of time and not a number of frames. At the limit of 60 a second, 150
        // milliseconds are about nine frames.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end)
        {
            sf::Event event;
            // The whole queue is emptied before drawing, so a frame shows the effect of all input
            // that had arrived.
            while (window.pollEvent(event))
                gui.handleEvent(event);
            window.clear(windowColor);
            gui.draw();
            window.display();
        }
    }

    // One xdotool command, then frames enough for the window to see it.
    void mouse(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command = {"xdotool"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        // A failure here leaves only this function; the calling test carries on, with the failure
        // recorded.
        ASSERT_EQ(runCommand(command).status, 0);
        pump(150);
    }

    void moveTo(float x, float y) { mouse({"mousemove", std::to_string(int(x)), std::to_string(int(y))}); }

    sf::Image screenshot(const std::string& name)
    {
        std::string path = screenshotFolder + "/" + name + ".png";
        // Takes the whole screen and cuts out the window's 800 by 600 pixels. The repage option
        // drops the offset of the cut, so pixel coordinates in the image equal those in the
        // window.
        EXPECT_EQ(runCommand({"import", "-window", "root", "-crop", "800x600+0+0", "+repage", path}).status, 0);
        sf::Image image;
        if (!image.loadFromFile(path))
        {
            ADD_FAILURE() << "no screenshot at " << path;
            // Blank, so the checks that follow fail instead of reading nothing.
            image.create(800, 600, sf::Color::Black);
        }
        return image;
    }

    TempFolder scratch{"ostrel-gui"};
    std::string folder;
    std::string screenshotFolder;
    // Members are destroyed in reverse order, so the widgets and the Gui go before the window they
    // were drawn to. Keep the window above them.
    sf::RenderWindow window;
    gui::Gui gui;
    std::shared_ptr<gui::BitmapButton> button;
    std::shared_ptr<gui::CheckBox> checkBox;
    std::shared_ptr<gui::Slider> slider;
    std::shared_ptr<gui::Label> valueLabel;
    int presses = 0;
    std::vector<bool> checkReports;
    std::vector<float> sliderReports;
};

// Every pixel of the button and none around it has the colour.
void expectOnlyTexture(const sf::Image& shown, sf::Color color)
{
    sf::IntRect area(static_cast<int>(buttonArea.left), static_cast<int>(buttonArea.top),
                     static_cast<int>(buttonArea.width), static_cast<int>(buttonArea.height));
    // A margin of 10 pixels on each side. The colour's bounds must equal the button's area, so it
    // neither spills over nor falls short, and the window colour must reach all the way round.
    // Bounds say nothing of gaps, so the corners are sampled as well: the last pixels are 50 + 194
    // - 1 = 243 and 50 + 96 - 1 = 145.
    sf::IntRect around(area.left - 10, area.top - 10, area.width + 20, area.height + 20);
    EXPECT_EQ(inkBounds(shown, around, color, 6), area) << "expected " << describe(color);
    EXPECT_EQ(inkBounds(shown, around, windowColor, 6), around);
    for (sf::Vector2u corner : {sf::Vector2u(50, 50), sf::Vector2u(243, 50), sf::Vector2u(50, 145),
                                sf::Vector2u(243, 145)})
        EXPECT_TRUE(nearColor(shown.getPixel(corner.x, corner.y), color)) << describe(shown.getPixel(corner.x, corner.y));
}

TEST_F(WindowDemoTest, TheHoverTextureComesAndGoesAndAPressFiresOnlyOnReleaseInside)
{
    expectOnlyTexture(screenshot("1-normal"), buttonNormal);

    moveTo(147, 98);
    expectOnlyTexture(screenshot("2-hover"), buttonHover);
    // The mouse gave the button the focus, which it keeps, looking hovered,
    // until the focus goes to another control.
    moveTo(400, 98);
    expectOnlyTexture(screenshot("3-left"), buttonHover);
    // The middle of the checkbox, which takes the focus by being hovered.
    moveTo(66, 216);
    expectOnlyTexture(screenshot("3-focus-on-the-checkbox"), buttonNormal);

    moveTo(147, 98);
    mouse({"mousedown", "1"});
    expectOnlyTexture(screenshot("4-down"), buttonHover);
    // The press has to wait for the release; it is counted after the mouse button comes up.
    EXPECT_EQ(presses, 0);
    mouse({"mouseup", "1"});
    EXPECT_EQ(presses, 1);

    // Pressed inside, released outside: nothing.
    mouse({"mousedown", "1"});
    // An empty spot off every control. The next press starts here too, so that one begins outside.
    moveTo(400, 250);
    mouse({"mouseup", "1"});
    EXPECT_EQ(presses, 1);
    // Pressed outside, released inside: nothing either.
    mouse({"mousedown", "1"});
    moveTo(100, 70);
    mouse({"mouseup", "1"});
    EXPECT_EQ(presses, 1);
    // The pointer is still inside the button, so a full click counts and shows that the two broken
    // presses left nothing stuck.
    mouse({"click", "1"});
    EXPECT_EQ(presses, 2);
}

TEST_F(WindowDemoTest, TheCheckBoxTogglesAndReportsItsState)
{
    // The middle of the box, well away from its edges.
    auto boxColor = [](const sf::Image& shown) { return shown.getPixel(66, 216); };
    EXPECT_TRUE(nearColor(boxColor(screenshot("1-unchecked")), boxUnchecked));

    moveTo(66, 216);
    mouse({"click", "1"});
    EXPECT_TRUE(checkBox->isChecked());
    EXPECT_TRUE(nearColor(boxColor(screenshot("2-checked")), boxChecked));

    mouse({"click", "1"});
    EXPECT_FALSE(checkBox->isChecked());
    EXPECT_TRUE(nearColor(boxColor(screenshot("3-unchecked-again")), boxUnchecked));

    // Pressed on the box, released beside it: no change.
    mouse({"mousedown", "1"});
    moveTo(300, 216);
    mouse({"mouseup", "1"});
    // Two reports from the two clicks and none from the press that was released outside.
    EXPECT_EQ(checkReports, std::vector<bool>({true, false}));
}

TEST_F(WindowDemoTest, TheSliderFollowsADragOutsideAndStepsWithTheWheel)
{
    // A press on the track at a fifth of its length, then a drag far below it.
    moveTo(90, 316);
    mouse({"mousedown", "1"});
    // 90 is 40 pixels into a track of 200, and 40 / 200 of 100 is 20.
    EXPECT_FLOAT_EQ(slider->getValue(), 20);
    // 146 pixels along gives 73. The pointer is now over the first label, and the drag must go on
    // regardless.
    moveTo(196, 500);
    EXPECT_FLOAT_EQ(slider->getValue(), 73);
    sf::Image dragged = screenshot("1-dragged-to-73");
    mouse({"mouseup", "1"});
    // If the drag had not ended with the release, this far to the right would have pushed the
    // value up.
    moveTo(400, 500);
    EXPECT_FLOAT_EQ(slider->getValue(), 73);

    // The thumb (16 wide, a square image on a 32 high track stretched to 32 x 32) is centred on 50 + 146.
    sf::IntRect thumb = inkBounds(dragged, {0, 290, 400, 50}, thumbColor, 10);
    EXPECT_NEAR(thumb.left + thumb.width / 2.f, 196, 1.5);

    // Hovering the slider is enough for the wheel, and must not itself change the value.
    moveTo(150, 316);
    // X11 reports the wheel as mouse buttons, 4 for up and 5 for down. Three up and one down take
    // 73 to 75.
    mouse({"click", "4"});
    mouse({"click", "4"});
    mouse({"click", "4"});
    mouse({"click", "5"});
    EXPECT_FLOAT_EQ(slider->getValue(), 75);
    EXPECT_EQ(valueLabel->getText(), "75");
    screenshot("2-scrolled-to-75");

    // Guards the iterator arithmetic below, which reaches back five entries from the end.
    ASSERT_GE(sliderReports.size(), 6u);
    EXPECT_FLOAT_EQ(sliderReports.front(), 20);
    // A drag may report values on its way, so the middle of the list is left unchecked; only the
    // first value and the last five are certain.
    EXPECT_EQ(std::vector<float>(sliderReports.end() - 5, sliderReports.end()),
              std::vector<float>({73, 74, 75, 76, 75}));
}

TEST_F(WindowDemoTest, LabelsShowTheirTextAtItsSizeAlignmentAndPadding)
{
    sf::Image shown = screenshot("labels");
    // A capital of DejaVu Sans is 0.73 of the text size tall.
    const float capitalHeight = 0.73f * labelTextSize;
    for (const LabelCase& c : labelCases)
    {
        SCOPED_TRACE(c.text);
        sf::IntRect area(static_cast<int>(c.area.left), static_cast<int>(c.area.top), static_cast<int>(c.area.width),
                         static_cast<int>(c.area.height));
        // The label's very corner shows the background, so the padding moves the text and not the
        // filled area.
        EXPECT_TRUE(nearColor(shown.getPixel(area.left, area.top), labelBackground));
        sf::IntRect ink = inkBounds(shown, area, sf::Color::White);
        // Without any ink the measurements below would mean nothing.
        ASSERT_GT(ink.width, 0);
        EXPECT_NEAR(ink.height, capitalHeight, 2);

        // The room left for the text. For the first label it starts at 20 + 12 = 32 and 420 + 8 =
        // 428; for the last it ends at 764 and 504.
        float innerLeft = c.area.left + labelPadding[0];
        float innerRight = c.area.left + c.area.width - labelPadding[2];
        float innerTop = c.area.top + labelPadding[1];
        float innerBottom = c.area.top + c.area.height - labelPadding[3];
        // The baseline is taken to lie one text size below the top of the line, so capitals start
        // 30 - 21.9 = 8.1 pixels below that top.
        float lineHeight = 0, inkBelowLineTop = labelTextSize - capitalHeight;
        for (const auto& widget : gui.getWidgets())
        {
            if (auto label = std::dynamic_pointer_cast<gui::Label>(widget); label && label->getText() == c.text)
                lineHeight = label->getTextBlockSize().y;
        }
        // The height stays 0 if no label has the text, so this also catches a label that was not
        // found.
        ASSERT_GT(lineHeight, labelTextSize);

        if (c.horizontal == gui::Label::HorizontalAlignment::Left)
            EXPECT_NEAR(ink.left, innerLeft, 4);
        else if (c.horizontal == gui::Label::HorizontalAlignment::Center)
            EXPECT_NEAR(ink.left + ink.width / 2.f, (innerLeft + innerRight) / 2, 3);
        else
            EXPECT_NEAR(ink.left + ink.width, innerRight, 2);

        // Alignment places the whole line and not the ink. For the first label the ink is expected
        // at 428 + 8.1 = 436.1.
        float lineTop = innerTop;
        if (c.vertical == gui::Label::VerticalAlignment::Center)
            lineTop = (innerTop + innerBottom - lineHeight) / 2;
        else if (c.vertical == gui::Label::VerticalAlignment::Bottom)
            lineTop = innerBottom - lineHeight;
        EXPECT_NEAR(ink.top, lineTop + inkBelowLineTop, 3);
    }

    // The fitted value label: its text, about 35 pixels tall in its line.
    sf::IntRect digits = inkBounds(shown, {300, 290, 120, 60}, sf::Color::White);
    EXPECT_NEAR(digits.height, 0.73f * 35, 2);
}

} // namespace
