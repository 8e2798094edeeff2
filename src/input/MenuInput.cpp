/*
 * Turns keys and gamepad state into menu commands. Keys and buttons go through fixed tables, while
 * poll compares each pad's direction and buttons with what the previous poll stored and returns
 * only what newly went down. With SdlInputDevice, pollGamepadEvents has to run before poll in a
 * frame, because poll only reads state and does not refresh it.
 */
#include "input/MenuInput.hpp"

#include "input/InputDevice.hpp"

#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <cmath>

MenuCommand MenuInput::commandForKey(int key)
{
    switch (key)
    {
    case sf::Keyboard::Up:
        return MenuCommand::Up;
    case sf::Keyboard::Down:
        return MenuCommand::Down;
    case sf::Keyboard::Left:
        return MenuCommand::Left;
    case sf::Keyboard::Right:
        return MenuCommand::Right;
    case sf::Keyboard::Enter:
    case sf::Keyboard::Space:
        return MenuCommand::Press;
    case sf::Keyboard::Backspace:
        return MenuCommand::Back;
    case sf::Keyboard::P:
        return MenuCommand::Pause;
    default:
        return MenuCommand::None;
    }
}

MenuCommand MenuInput::commandForButton(unsigned button)
{
    // Button has a fixed underlying type, so an index past the last button is still a valid cast
    // and ends in the default.
    switch (static_cast<Button>(button))
    {
    case Button::A:
        return MenuCommand::Press;
    case Button::B:
        return MenuCommand::Back;
    case Button::Start:
        return MenuCommand::Pause;
    default:
        return MenuCommand::None;
    }
}

MenuCommand MenuInput::directionOf(InputDevice& device, unsigned gamepad)
{
    // The d-pad first; the stick where the d-pad rests. Both read down and
    // right as positive.
    float x = device.getAxisPosition(gamepad, sf::Joystick::PovX);
    float y = device.getAxisPosition(gamepad, sf::Joystick::PovY);
    // The stick replaces both axes together, so a d-pad push is never mixed with the stick's other
    // axis.
    if (std::fabs(x) < directionThreshold && std::fabs(y) < directionThreshold)
    {
        x = device.getAxisPosition(gamepad, sf::Joystick::X);
        y = device.getAxisPosition(gamepad, sf::Joystick::Y);
    }
    // A push of x 60 and y -60 gets past this check, and the tie below goes to the vertical axis,
    // giving Up.
    if (std::fabs(x) < directionThreshold && std::fabs(y) < directionThreshold)
        return MenuCommand::None;
    // The stronger axis wins, so a slightly slanted push still moves one way.
    if (std::fabs(y) >= std::fabs(x))
        return y < 0 ? MenuCommand::Up : MenuCommand::Down;
    return x < 0 ? MenuCommand::Left : MenuCommand::Right;
}

std::vector<MenuInput::Press> MenuInput::poll(InputDevice& device)
{
    std::vector<Press> presses;
    for (unsigned gamepad = 0; gamepad < gamepadCount; ++gamepad)
    {
        GamepadState& state = gamepads[gamepad];
        if (!device.isJoystickConnected(gamepad))
        {
            // With the state cleared, a button already down when the pad returns is reported as a
            // new press.
            state = GamepadState();
            continue;
        }

        MenuCommand direction = directionOf(device, gamepad);
        if (direction != MenuCommand::None && direction != state.direction)
            presses.push_back({gamepad, direction, -1});
        // Stored even when it is None: letting go reports nothing, but makes the next push the
        // same way count again.
        state.direction = direction;

        for (unsigned button = 0; button < buttonCount; ++button)
        {
            bool down = device.isButtonPressed(gamepad, button);
            if (down && !state.buttonsDown[button])
                presses.push_back({gamepad, commandForButton(button), static_cast<int>(button)});
            // Buttons without a menu meaning are reported too, with the command None and their
            // index.
            state.buttonsDown[button] = down;
        }
    }
    return presses;
}

void MenuInput::forget(unsigned gamepad)
{
    if (gamepad < gamepadCount)
        gamepads[gamepad] = GamepadState();
}
