#pragma once

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <functional>
#include <string>
#include <unordered_map>

// A gamepad button; the value is the button index SFML uses.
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
    RightStick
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
extern const std::unordered_map<Button, std::string> buttonNames;
extern const std::unordered_map<Joystick, std::string> stickNames;
