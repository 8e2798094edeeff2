#include "states/KeyCaption.hpp"

#include "gui/Label.hpp"
#include "gui/Widget.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>

#include <unordered_map>

// The face of the generated Key_empty picture: 37 x 32 around (24, 19.5),
// less the outline drawn round it.
const sf::FloatRect keyCapFace(6, 4, 36, 31);

namespace
{

// Room left between the ink and the face's rim.
constexpr float faceMargin = 1;

const std::unordered_map<std::string, std::string> shortCaptions = {
    {"Num0", "0"},         {"Num1", "1"},         {"Num2", "2"},        {"Num3", "3"},         {"Num4", "4"},
    {"Num5", "5"},         {"Num6", "6"},         {"Num7", "7"},        {"Num8", "8"},         {"Num9", "9"},
    {"Escape", "Esc"},     {"LControl", "LCtrl"}, {"RControl", "RCtrl"}, {"LSystem", "LSys"},  {"RSystem", "RSys"},
    {"LBracket", "["},     {"RBracket", "]"},     {"Semicolon", ";"},   {"Comma", ","},        {"Period", "."},
    {"Quote", "'"},        {"Slash", "/"},        {"Backslash", "\\"},  {"Tilde", "~"},        {"Equal", "="},
    {"Hyphen", "-"},       {"Backspace", "Bksp"}, {"PageUp", "PgUp"},   {"PageDown", "PgDn"},  {"Insert", "Ins"},
    {"Delete", "Del"},     {"Add", "Num +"},      {"Subtract", "Num -"}, {"Multiply", "Num *"}, {"Divide", "Num /"},
    {"Numpad0", "Num 0"},  {"Numpad1", "Num 1"},  {"Numpad2", "Num 2"}, {"Numpad3", "Num 3"},  {"Numpad4", "Num 4"},
    {"Numpad5", "Num 5"},  {"Numpad6", "Num 6"},  {"Numpad7", "Num 7"}, {"Numpad8", "Num 8"},  {"Numpad9", "Num 9"},
};

sf::FloatRect inkBounds(const sf::Font& font, const std::string& text, unsigned size)
{
    sf::Text shown(sf::String::fromUtf8(text.begin(), text.end()), font, size);
    shown.setStyle(sf::Text::Bold);
    return shown.getLocalBounds();
}

} // namespace

std::string keyCaptionText(const std::string& keyName)
{
    auto found = shortCaptions.find(keyName);
    return found == shortCaptions.end() ? keyName : found->second;
}

std::shared_ptr<gui::Label> createKeyCaption(const std::string& keyName, sf::Vector2f capPosition)
{
    const std::string text = keyCaptionText(keyName);
    auto caption = gui::Label::create(text);
    caption->getRenderer()->setTextStyle(sf::Text::Bold);
    caption->getRenderer()->setTextColor(sf::Color::Black);
    caption->setPosition(capPosition.x + keyCapFace.left, capPosition.y + keyCapFace.top);
    caption->setSize(keyCapFace.width, keyCapFace.height);

    std::shared_ptr<sf::Font> font = gui::Widget::getGlobalFont();
    if (!font)
        return caption;
    unsigned size = largestCaptionSize;
    sf::FloatRect ink = inkBounds(*font, text, size);
    while (size > smallestCaptionSize &&
           (ink.width > keyCapFace.width - 2 * faceMargin || ink.height > keyCapFace.height - 2 * faceMargin))
        ink = inkBounds(*font, text, --size);
    caption->setTextSize(size);
    // The label places the pen; the paddings move it so that the ink itself,
    // not the line box, sits in the middle of the face.
    caption->getRenderer()->setPadding((keyCapFace.width - ink.width) / 2 - ink.left,
                                       (keyCapFace.height - ink.height) / 2 - ink.top, 0, 0);
    caption->setHorizontalAlignment(gui::Label::HorizontalAlignment::Left);
    caption->setVerticalAlignment(gui::Label::VerticalAlignment::Top);
    return caption;
}
