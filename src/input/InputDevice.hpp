#pragma once

#include <SFML/Window/Joystick.hpp>

// The real-time state of the keyboard and the gamepads, as the input registry
// polls it. The game uses SFML's; tests script their own.
class InputDevice
{
public:
    virtual ~InputDevice();

    // key is an sf::Keyboard::Key value.
    virtual bool isKeyPressed(int key) = 0;
    virtual bool isJoystickConnected(unsigned id) = 0;
    virtual bool isButtonPressed(unsigned id, unsigned button) = 0;
    // Raw position from -100 to 100.
    virtual float getAxisPosition(unsigned id, sf::Joystick::Axis axis) = 0;
};
