#include "input/SfmlInputDevice.hpp"

#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>

bool SfmlInputDevice::isKeyPressed(int key)
{
    return sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(key));
}

bool SfmlInputDevice::isJoystickConnected(unsigned id)
{
    return sf::Joystick::isConnected(id);
}

bool SfmlInputDevice::isButtonPressed(unsigned id, unsigned button)
{
    return sf::Joystick::isButtonPressed(id, button);
}

float SfmlInputDevice::getAxisPosition(unsigned id, sf::Joystick::Axis axis)
{
    return sf::Joystick::getAxisPosition(id, axis);
}
