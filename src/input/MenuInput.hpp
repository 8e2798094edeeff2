#pragma once

#include "input/InputTypes.hpp"

#include <array>
#include <vector>

class InputDevice;

// What a key or a gamepad asks of a screen.
enum class MenuCommand
{
    None,
    Up,
    Down,
    Left,
    Right,
    Press,
    Back,
    Pause
};

// The menu controls of every connected gamepad: the d-pad and the left stick
// move, A (the bottom face button) presses, B (the right one) goes back and
// Start pauses. Each poll reports what went
// down since the one before, so a stick or button held down counts once.
class MenuInput
{
public:
    // One button or direction that went down on a gamepad.
    struct Press
    {
        unsigned gamepad = 0;
        MenuCommand command = MenuCommand::None;
        // The button index for a button, -1 for a direction.
        int button = -1;
    };

    static constexpr unsigned gamepadCount = 4;
    // How far a stick or d-pad must go (of 100) to count as a direction.
    static constexpr float directionThreshold = 50.0f;

    // Up and Down arrows, Left and Right, Return and Space, Backspace, P.
    static MenuCommand commandForKey(int key);
    static MenuCommand commandForButton(unsigned button);

    std::vector<Press> poll(InputDevice& device);
    // A gamepad that went away starts from nothing held when it comes back.
    void forget(unsigned gamepad);

private:
    struct GamepadState
    {
        MenuCommand direction = MenuCommand::None;
        std::array<bool, buttonCount> buttonsDown{};
    };

    static MenuCommand directionOf(InputDevice& device, unsigned gamepad);

    std::array<GamepadState, gamepadCount> gamepads{};
};
