#pragma once

#include "input/InputTypes.hpp"

#include <SFML/Window/Joystick.hpp>

#include <string>
#include <vector>

// A gamepad arriving or leaving, or one of its buttons going down.
struct GamepadEvent
{
    enum class Kind
    {
        Connected,
        Disconnected,
        ButtonPressed
    };

    Kind kind = Kind::Connected;
    unsigned gamepad = 0;
    // Only for ButtonPressed.
    Button button = Button::A;
};

// The real-time state of the keyboard and the gamepads, as the input registry
// polls it. The game reads the keys through SFML and the gamepads through
// SDL; tests script their own.
//
// Gamepads are numbered 0 to 3, each keeping its number while it stays
// plugged in, and read on the standard layout whatever the pad is: buttons
// by their place (Button), the left stick on the axes X and Y, the right one
// on U and V (-100 to 100, down and right positive), the triggers on Z and R
// (0 to 100), the d-pad on PovX and PovY (-100, 0 or 100, down and right
// positive).
class InputDevice
{
public:
    virtual ~InputDevice();

    // key is an sf::Keyboard::Key value.
    virtual bool isKeyPressed(int key) = 0;
    virtual bool isJoystickConnected(unsigned id) = 0;
    // button is a Button value.
    virtual bool isButtonPressed(unsigned id, unsigned button) = 0;
    virtual float getAxisPosition(unsigned id, sf::Joystick::Axis axis) = 0;

    // What happened to the gamepads since the last call; nothing unless the
    // device hears of it.
    virtual std::vector<GamepadEvent> pollGamepadEvents();
    // How the gamepad names its buttons; Xbox's letters unless the device knows better.
    virtual GamepadStyle getGamepadStyle(unsigned id);
    // The gamepad's own name, for people to read.
    virtual std::string getGamepadName(unsigned id);
    // Shakes the gamepad; false where it has no motors (or no such gamepad).
    virtual bool rumble(unsigned id, const Rumble& rumble);
};
