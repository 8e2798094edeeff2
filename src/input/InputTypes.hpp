#pragma once

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <functional>
#include <string>
#include <unordered_map>

// A gamepad button by its place on the standard layout, whatever the pad
// prints on it: A is the bottom face button, B the right, X the left and Y
// the top one; the sticks are their presses; a trigger counts as a button
// once it is pulled half-way.
enum class Button : unsigned
{
    A = 0,
    B,
    X,
    Y,
    LeftButton,
    RightButton,
    Back,
    Start,
    LeftStick,
    RightStick,
    LeftTrigger,
    RightTrigger
};

constexpr unsigned buttonCount = 12;

// How a pad names its buttons: the letters of Xbox pads (and most others),
// the symbols of PlayStation pads, or, for Nintendo pads, whose letters sit
// elsewhere than the layout's, the places of the face buttons.
enum class GamepadStyle
{
    Xbox,
    PlayStation,
    Nintendo
};

// A shake of a gamepad: the strength of its low- and high-frequency motors
// (0 to 1) and how long it lasts.
struct Rumble
{
    float low = 0;
    float high = 0;
    unsigned milliseconds = 0;
};

// A gamepad stick: the left one reads the axes X and Y, the right one U and V.
enum class Joystick : unsigned
{
    LeftStick = 0,
    RightStick = 1
};

// The edge between the previous poll and this one.
enum class InputEventType : int
{
    Pressed = 0,
    Released = 1,
    Held = 2,
    Idle = 3
};

using KeyCallback = std::function<void(sf::Keyboard::Key)>;
using ButtonCallback = std::function<void(Button)>;
using StickCallback = std::function<void(Joystick, sf::Vector2f)>;

// Names of the keyboard keys A (0) to Pause (100), as the settings file writes them.
// Lookups use at(): a name or code outside the tables is a fault of the caller.
extern const std::unordered_map<std::string, int> keyNameToCode;
extern const std::unordered_map<int, std::string> keyCodeToName;
// The settings file's names of the buttons ("A", "LeftButton").
extern const std::unordered_map<Button, std::string> buttonNames;
extern const std::unordered_map<Joystick, std::string> stickNames;

// The name a player of that pad knows the button by, for text: "Square" on
// a PlayStation pad, "West" on a Nintendo pad, "X" on an Xbox pad.
std::string padButtonName(Button button, GamepadStyle style);
// What a picture of the button shows on its face: one letter or symbol
// where the pad prints one ("\u25A1" for Square), else the short name.
std::string padButtonGlyph(Button button, GamepadStyle style);
