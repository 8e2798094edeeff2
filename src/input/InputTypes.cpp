/*
 * Holds the names of keys, gamepad buttons and sticks, and picks the wording of a button by the
 * style of the pad. Both key tables are built from one array as the program starts, so a name and
 * its code agree in either direction. The button wording sits in constant arrays indexed by
 * Button, from which padButtonName and padButtonGlyph take one entry after namesOf has chosen the
 * style.
 */
#include "input/InputTypes.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <array>
#include <cstddef>

namespace
{

// Indexed by key code: the enumerator names of sf::Keyboard::Key from A to Pause.
const char* const keyNames[] = {
    "A",        "B",         "C",         "D",        "E",        "F",        "G",         "H",
    "I",        "J",         "K",         "L",        "M",        "N",        "O",         "P",
    "Q",        "R",         "S",         "T",        "U",        "V",        "W",         "X",
    "Y",        "Z",         "Num0",      "Num1",     "Num2",     "Num3",     "Num4",      "Num5",
    "Num6",     "Num7",      "Num8",      "Num9",     "Escape",   "LControl", "LShift",    "LAlt",
    "LSystem",  "RControl",  "RShift",    "RAlt",     "RSystem",  "Menu",     "LBracket",  "RBracket",
    "Semicolon", "Comma",    "Period",    "Quote",    "Slash",    "Backslash", "Tilde",    "Equal",
    "Hyphen",   "Space",     "Enter",     "Backspace", "Tab",     "PageUp",   "PageDown",  "End",
    "Home",     "Insert",    "Delete",    "Add",      "Subtract", "Multiply", "Divide",    "Left",
    "Right",    "Up",        "Down",      "Numpad0",  "Numpad1",  "Numpad2",  "Numpad3",   "Numpad4",
    "Numpad5",  "Numpad6",   "Numpad7",   "Numpad8",  "Numpad9",  "F1",       "F2",        "F3",
    "F4",       "F5",        "F6",        "F7",       "F8",       "F9",       "F10",       "F11",
    "F12",      "F13",       "F14",       "F15",      "Pause",
};

// Counted from the array itself, so a name added or lost trips the check below.
constexpr std::size_t keyCount = sizeof(keyNames) / sizeof(keyNames[0]);

// The codes must stay SFML's own, or the settings would bind the wrong keys.
static_assert(keyCount == sf::Keyboard::KeyCount, "one name per SFML key");
// The count alone would miss keys that swapped places, so codes across the range are checked as
// well. Escape's 36 is also the value of InputManager::escapeKey.
static_assert(sf::Keyboard::Escape == 36 && sf::Keyboard::Space == 57 && sf::Keyboard::Left == 71 &&
                  sf::Keyboard::Numpad0 == 75 && sf::Keyboard::F1 == 85 && sf::Keyboard::Pause == 100,
              "SFML key codes changed");

// A name's place in the array is its code: "A" gives 0, "Z" 25 and "Num0" 26. emplace would keep
// only the first of two equal names, so each must be unique.
std::unordered_map<std::string, int> makeKeyNameToCode()
{
    std::unordered_map<std::string, int> table;
    for (std::size_t code = 0; code < keyCount; ++code)
        table.emplace(keyNames[code], static_cast<int>(code));
    return table;
}

// Covers every code from 0 to 100 without a gap, which InputManager::registerKey needs for its
// at(). sf::Keyboard::Unknown (-1) has no entry.
std::unordered_map<int, std::string> makeKeyCodeToName()
{
    std::unordered_map<int, std::string> table;
    for (std::size_t code = 0; code < keyCount; ++code)
        table.emplace(static_cast<int>(code), keyNames[code]);
    return table;
}

} // namespace

// Filled while the program's static objects are being made. Static objects of other source files
// should not read these tables in their constructors, as the order between files is not fixed.
const std::unordered_map<std::string, int> keyNameToCode = makeKeyNameToCode();
const std::unordered_map<int, std::string> keyCodeToName = makeKeyCodeToName();

// One fixed name per button, whatever the pad; padButtonName gives the wording that follows the
// pad's style.
const std::unordered_map<Button, std::string> buttonNames = {
    {Button::A, "A"},
    {Button::B, "B"},
    {Button::X, "X"},
    {Button::Y, "Y"},
    {Button::LeftButton, "LeftButton"},
    {Button::RightButton, "RightButton"},
    {Button::Back, "Back"},
    {Button::Start, "Start"},
    {Button::LeftStick, "LeftStick"},
    {Button::RightStick, "RightStick"},
    {Button::LeftTrigger, "LeftTrigger"},
    {Button::RightTrigger, "RightTrigger"},
};

// The same words also name two buttons in buttonNames, so a name alone does not tell a stick from
// a button; the table it is looked up in does.
const std::unordered_map<Joystick, std::string> stickNames = {
    {Joystick::LeftStick, "LeftStick"},
    {Joystick::RightStick, "RightStick"},
};

namespace
{

// Per style, indexed by Button: the words for text, and what a picture of
// the button shows on its face.
using ButtonWords = std::array<const char*, buttonCount>;
// Both lists must follow the order of Button: the fifth entry is LB, L1 or L, depending on the
// style. A list that is too short still compiles but leaves null pointers at its end, from which
// no std::string can be made.
struct StyleNames
{
    ButtonWords words;
    ButtonWords glyphs;
};

// Serves as words and glyphs alike, since the letters on these buttons are also their names.
const ButtonWords xboxNames = {"A", "B", "X", "Y", "LB", "RB", "Back", "Start", "LS", "RS", "LT", "RT"};
const StyleNames xboxStyle = {xboxNames, xboxNames};
// The symbols printed on a PlayStation pad's face buttons.
const StyleNames playStationStyle = {
    {"Cross", "Circle", "Square", "Triangle", "L1", "R1", "Share", "Options", "L3", "R3", "L2", "R2"},
    {"\u2715", "\u25CB", "\u25A1", "\u25B3", "L1", "R1", "Share", "Options", "L3", "R3", "L2", "R2"}};
// The places of a Nintendo pad's face buttons, and the compass letters of them.
const StyleNames nintendoStyle = {
    {"South", "East", "West", "North", "L", "R", "Minus", "Plus", "LS", "RS", "ZL", "ZR"},
    {"S", "E", "W", "N", "L", "R", "\u2212", "+", "LS", "RS", "ZL", "ZR"}};

// The styles live as long as the program, so the reference stays valid. Any value other than the
// two named gets the Xbox wording.
const StyleNames& namesOf(GamepadStyle style)
{
    switch (style)
    {
    case GamepadStyle::PlayStation:
        return playStationStyle;
    case GamepadStyle::Nintendo:
        return nintendoStyle;
    default:
        return xboxStyle;
    }
}

} // namespace

// at() throws std::out_of_range for a value past the last button instead of reading beyond the
// array.
std::string padButtonName(Button button, GamepadStyle style)
{
    return namesOf(style).words.at(static_cast<std::size_t>(button));
}

// For Button::A on a PlayStation pad this gives the cross symbol where padButtonName gives
// "Cross". In UTF-8 such a symbol takes several bytes, so the string's length is not its number of
// characters.
std::string padButtonGlyph(Button button, GamepadStyle style)
{
    return namesOf(style).glyphs.at(static_cast<std::size_t>(button));
}
