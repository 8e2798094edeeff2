/*
 * Looks up key codes, cast straight to SFML's enum, in the live keyboard state; gamepad queries
 * ignore their arguments and answer absent, released or centred.
 */
#include "input/SfmlInputDevice.hpp"

#include <SFML/Window/Keyboard.hpp>

bool SfmlInputDevice::isKeyPressed(int key)
{
    return sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(key));
}

bool SfmlInputDevice::isJoystickConnected(unsigned /*id*/)
{
    return false;
}

bool SfmlInputDevice::isButtonPressed(unsigned /*id*/, unsigned /*button*/)
{
    return false;
}

float SfmlInputDevice::getAxisPosition(unsigned /*id*/, sf::Joystick::Axis /*axis*/)
{
    return 0;
}
