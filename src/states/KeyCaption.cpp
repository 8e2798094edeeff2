/*
 * Shortens key names and fits text as labels into a rectangle. createKeyCaption takes the short
 * form, moves the cap's face to the cap's position and passes both to createFittedCaption, which
 * makes a group of that place and size and has fitCaption fill it. The group's own position and
 * size are the record of the area, so a caption can be refilled later without passing the area
 * again. Text is measured with the same font, size and style the labels get, so the global font
 * has to be set first.
 */
#include "states/KeyCaption.hpp"

#include "gui/Group.hpp"
#include "gui/Label.hpp"
#include "gui/Widget.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>

#include <sstream>
#include <unordered_map>
#include <vector>

// The face of the generated Key_empty picture: 37 x 32 around (24, 19.5),
// less the outline drawn round it.
const sf::FloatRect keyCapFace(6, 4, 36, 31);

namespace
{

// Room left between the ink and the area's edge.
constexpr float areaMargin = 1;

// A "\n" splits a short form into two labels, so each half has to fit the width on its own.
const std::unordered_map<std::string, std::string> shortCaptions = {
    {"Num0", "0"},           {"Num1", "1"},           {"Num2", "2"},           {"Num3", "3"},
    {"Num4", "4"},           {"Num5", "5"},           {"Num6", "6"},           {"Num7", "7"},
    {"Num8", "8"},           {"Num9", "9"},           {"Escape", "Esc"},       {"LControl", "L\nCtrl"},
    {"LShift", "L\nShift"},  {"LAlt", "L\nAlt"},      {"LSystem", "L\nSys"},   {"RControl", "R\nCtrl"},
    {"RShift", "R\nShift"},  {"RAlt", "R\nAlt"},      {"RSystem", "R\nSys"},   {"LBracket", "["},
    {"RBracket", "]"},       {"Semicolon", ";"},      {"Comma", ","},          {"Period", "."},
    {"Quote", "'"},          {"Slash", "/"},          {"Backslash", "\\"},     {"Tilde", "~"},
    {"Equal", "="},          {"Hyphen", "-"},         {"Backspace", "Bksp"},   {"PageUp", "Pg\nUp"},
    {"PageDown", "Pg\nDn"},  {"Insert", "Ins"},       {"Delete", "Del"},       {"Add", "Num\n+"},
    {"Subtract", "Num\n-"},  {"Multiply", "Num\n*"},  {"Divide", "Num\n/"},    {"Numpad0", "Num\n0"},
    {"Numpad1", "Num\n1"},   {"Numpad2", "Num\n2"},   {"Numpad3", "Num\n3"},   {"Numpad4", "Num\n4"},
    {"Numpad5", "Num\n5"},   {"Numpad6", "Num\n6"},   {"Numpad7", "Num\n7"},   {"Numpad8", "Num\n8"},
    {"Numpad9", "Num\n9"},
};

// Below this size the added weight of bold text closes up its letters.
constexpr unsigned smallestBoldSize = 14;

// Measures a text placed at the origin. The left and top of the result are therefore the gap
// between the pen and the ink, which fitCaption subtracts to centre the ink.
sf::FloatRect inkBounds(const sf::Font& font, const std::string& text, unsigned size, sf::Uint32 style)
{
    // Decoding as UTF-8 makes a character of several bytes count as one glyph.
    sf::Text shown(sf::String::fromUtf8(text.begin(), text.end()), font, size);
    shown.setStyle(style);
    return shown.getLocalBounds();
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line, '\n');)
        lines.push_back(line);
    // getline yields nothing for an empty text; one empty line keeps the result from being empty.
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

// Whether every line and the lines' ink together fit the area at the size.
bool fits(const sf::Font& font, const std::string& text, const std::vector<std::string>& lines, unsigned size,
          sf::Uint32 style, const sf::FloatRect& area)
{
    // The height is taken of the whole text, since the spacing between lines counts too. With the
    // margin on both sides, the 36 x 31 key face leaves 34 x 29 for the ink.
    if (inkBounds(font, text, size, style).height > area.height - 2 * areaMargin)
        return false;
    for (const std::string& line : lines)
    {
        if (inkBounds(font, line, size, style).width > area.width - 2 * areaMargin)
            return false;
    }
    return true;
}

} // namespace

// The name must match a table key exactly: "Num8" gives "8", "Numpad8" gives "Num\n8", and "F5",
// which has no entry, comes back unchanged.
std::string keyCaptionText(const std::string& keyName)
{
    auto found = shortCaptions.find(keyName);
    return found == shortCaptions.end() ? keyName : found->second;
}

std::shared_ptr<gui::Group> createKeyCaption(const std::string& keyName, sf::Vector2f capPosition)
{
    // A cap at (100, 50) has its face at (106, 54).
    const sf::FloatRect face(capPosition.x + keyCapFace.left, capPosition.y + keyCapFace.top, keyCapFace.width,
                             keyCapFace.height);
    return createFittedCaption(keyCaptionText(keyName), face, largestCaptionSize, sf::Color::Black);
}

std::shared_ptr<gui::Group> createFittedCaption(const std::string& text, const sf::FloatRect& area,
                                                unsigned largestSize, sf::Color color)
{
    auto caption = gui::Group::create();
    caption->setPosition(area.left, area.top);
    caption->setSize(area.width, area.height);
    fitCaption(*caption, text, largestSize, color);
    return caption;
}

void fitCaption(gui::Group& caption, const std::string& text, unsigned largestSize, sf::Color color)
{
    // The old labels go before the font is looked up, so without a font the caption ends up empty.
    caption.removeAllWidgets();
    const sf::Vector2f position = caption.getPosition();
    const sf::Vector2f areaSize = caption.getSize();
    const sf::FloatRect area(position, areaSize);

    std::shared_ptr<sf::Font> font = gui::Widget::getGlobalFont();
    if (!font)
        return;
    const std::vector<std::string> lines = linesOf(text);
    // Bold while it fits at a size where bold reads well, else regular
    // weight, which is narrower, down to the smallest size.
    sf::Uint32 style = sf::Text::Bold;
    unsigned size = largestSize;
    // The loop stops at 14 without testing that size, so the check after it decides. A key caption
    // tries bold from 20 down to 14, then regular from 14 down to 11.
    while (size > smallestBoldSize && !fits(*font, text, lines, size, style, area))
        --size;
    if (!fits(*font, text, lines, size, style, area))
    {
        style = sf::Text::Regular;
        // At the smallest size the loop ends whether or not the text fits, so a long text is still
        // shown and may run past the area.
        while (size > smallestCaptionSize && !fits(*font, text, lines, size, style, area))
            --size;
    }

    // The labels place the pen; the paddings move it so that the ink itself,
    // not the line box, sits in the middle of the area.
    const sf::FloatRect allInk = inkBounds(*font, text, size, style);
    // For an area 31 high and ink 15 high that starts 4 below the pen, this is (31 - 15) / 2 - 4 =
    // 4.
    const float top = (area.height - allInk.height) / 2 - allInk.top;
    const float lineSpacing = font->getLineSpacing(size);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const sf::FloatRect ink = inkBounds(*font, lines[i], size, style);
        auto label = gui::Label::create(lines[i]);
        label->getRenderer()->setTextStyle(style);
        label->getRenderer()->setTextColor(color);
        label->setTextSize(size);
        label->setSize(area.width, area.height);
        // Each label covers the whole area, so its left padding centres its own line. Stepping
        // down by the font's line spacing repeats the layout that was measured for all lines
        // together.
        label->getRenderer()->setPadding((area.width - ink.width) / 2 - ink.left,
                                         top + static_cast<float>(i) * lineSpacing, 0, 0);
        // Clicks go through the caption to the cap beneath it.
        label->setTransparent(true);
        caption.add(label, "");
    }
}

// Relies on the group returning the labels in the order fitCaption added them; widgets of other
// kinds are passed over.
std::string shownCaption(const gui::Group& caption)
{
    std::string text;
    for (const auto& widget : caption.getWidgets())
    {
        if (auto label = std::dynamic_pointer_cast<gui::Label>(widget))
            text += (text.empty() ? "" : "\n") + label->getText();
    }
    return text;
}
