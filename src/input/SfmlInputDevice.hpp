#pragma once

#include "input/InputDevice.hpp"

// The keyboard and gamepads as SFML reports them.
class SfmlInputDevice : public InputDevice
{
public:
    bool isKeyPressed(int key) override;
    bool isJoystickConnected(unsigned id) override;
    bool isButtonPressed(unsigned id, unsigned button) override;
    float getAxisPosition(unsigned id, sf::Joystick::Axis axis) override;
};
