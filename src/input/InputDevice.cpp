/*
 * Supplies plain default answers for gamepads: no events, the Xbox style, a generic name, and
 * false for rumble.
 */
#include "input/InputDevice.hpp"

InputDevice::~InputDevice() = default;

std::vector<GamepadEvent> InputDevice::pollGamepadEvents()
{
    return {};
}

GamepadStyle InputDevice::getGamepadStyle(unsigned /*id*/)
{
    return GamepadStyle::Xbox;
}

std::string InputDevice::getGamepadName(unsigned /*id*/)
{
    return "Gamepad";
}

bool InputDevice::rumble(unsigned /*id*/, const Rumble& /*rumble*/)
{
    return false;
}
