#pragma once

#include "input/InputDevice.hpp"

// The keyboard as SFML reports it, and no gamepads: SFML only knows a pad's
// raw button numbers, which mean different buttons on different pads.
class SfmlInputDevice : public InputDevice
{
public:
    bool isKeyPressed(int key) override;
    bool isJoystickConnected(unsigned id) override;
    bool isButtonPressed(unsigned id, unsigned button) override;
    float getAxisPosition(unsigned id, sf::Joystick::Axis axis) override;
};
