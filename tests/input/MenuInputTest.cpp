/*
 * Checks how keys, gamepad buttons and stick or d-pad movement become menu commands. The first
 * test asks the two lookup functions directly, while the others drive a MenuInput through poll(),
 * with a ScriptedDevice whose connected pads, axes and held buttons they set by hand. MenuInput
 * remembers what was held at the previous poll, so an expectation depends on the polls before it
 * and the order of the statements matters.
 */
#include "input/MenuInput.hpp"

#include "support/ScriptedDevice.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace
{

std::vector<MenuCommand> commandsOf(const std::vector<MenuInput::Press>& presses)
{
    std::vector<MenuCommand> commands;
    for (const auto& press : presses)
        commands.push_back(press.command);
    return commands;
}

} // namespace

TEST(MenuInputTest, KeysAndButtonsMeanTheirCommands)
{
    struct Case
    {
        int key;
        MenuCommand command;
    };
    // Enter and Space share Press, while W, Escape and Unknown must give None: an unmapped key is
    // a normal answer, not an error.
    for (const Case& rule : {Case{sf::Keyboard::Up, MenuCommand::Up}, Case{sf::Keyboard::Down, MenuCommand::Down},
                             Case{sf::Keyboard::Left, MenuCommand::Left}, Case{sf::Keyboard::Right, MenuCommand::Right},
                             Case{sf::Keyboard::Enter, MenuCommand::Press}, Case{sf::Keyboard::Space, MenuCommand::Press},
                             Case{sf::Keyboard::Backspace, MenuCommand::Back}, Case{sf::Keyboard::P, MenuCommand::Pause},
                             Case{sf::Keyboard::W, MenuCommand::None}, Case{sf::Keyboard::Escape, MenuCommand::None},
                             Case{sf::Keyboard::Unknown, MenuCommand::None}})
        EXPECT_EQ(MenuInput::commandForKey(rule.key), rule.command) << rule.key;

    EXPECT_EQ(MenuInput::commandForButton(0), MenuCommand::Press);
    EXPECT_EQ(MenuInput::commandForButton(1), MenuCommand::Back);
    EXPECT_EQ(MenuInput::commandForButton(7), MenuCommand::Pause);
    EXPECT_EQ(MenuInput::commandForButton(2), MenuCommand::None);
}

TEST(MenuInputTest, ADirectionOrButtonHeldDownCountsOnceOnEveryGamepad)
{
    ScriptedDevice device;
    MenuInput input;
    device.connected = {0, 3};
    EXPECT_TRUE(input.poll(device).empty());

    // The d-pad of one gamepad and the stick of another, at the same time.
    device.axes[{0, sf::Joystick::PovY}] = 100;
    device.axes[{3, sf::Joystick::X}] = -80;
    std::vector<MenuInput::Press> presses = input.poll(device);
    // ASSERT, because the lines below index both entries; pad 0 is reported before pad 3.
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].gamepad, 0u);
    EXPECT_EQ(presses[0].command, MenuCommand::Down);
    // A press that came from a direction carries -1 in place of a button index.
    EXPECT_EQ(presses[0].button, -1);
    EXPECT_EQ(presses[1].gamepad, 3u);
    EXPECT_EQ(presses[1].command, MenuCommand::Left);
    EXPECT_TRUE(input.poll(device).empty());

    // Back to rest and pushed again: a second move. A stick slanted mostly up is up.
    device.axes[{0, sf::Joystick::PovY}] = 0;
    EXPECT_TRUE(input.poll(device).empty());
    device.axes[{0, sf::Joystick::Y}] = -90;
    device.axes[{0, sf::Joystick::X}] = 60;
    // The larger deflection wins: 90 up beats 60 right, so one command comes out, not two. Pad 3
    // is still held left and adds nothing.
    EXPECT_EQ(commandsOf(input.poll(device)), std::vector<MenuCommand>{MenuCommand::Up});
    // Within the threshold is rest.
    device.axes[{0, sf::Joystick::Y}] = -40;
    device.axes[{0, sf::Joystick::X}] = 30;
    EXPECT_TRUE(input.poll(device).empty());

    // Buttons: each new press once, with its index.
    device.axes.clear();
    // Lets MenuInput see the axes at rest before the buttons are tried.
    input.poll(device);
    device.buttonsDown = {{0, 0}, {3, 4}};
    presses = input.poll(device);
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].command, MenuCommand::Press);
    EXPECT_EQ(presses[0].button, 0);
    // Button 4 has no menu command, yet its press is still reported with its index.
    EXPECT_EQ(presses[1].command, MenuCommand::None);
    EXPECT_EQ(presses[1].button, 4);
    EXPECT_TRUE(input.poll(device).empty());
}

TEST(MenuInputTest, AGamepadThatLeavesAndComesBackStartsFromNothingHeld)
{
    ScriptedDevice device;
    MenuInput input;
    device.connected = {1};
    device.buttonsDown = {{1, 7}};
    EXPECT_EQ(commandsOf(input.poll(device)), std::vector<MenuCommand>{MenuCommand::Pause});

    device.connected.clear();
    // Without this poll the absence would go unnoticed, and button 7 would count as still held.
    EXPECT_TRUE(input.poll(device).empty());
    device.connected = {1};
    EXPECT_EQ(commandsOf(input.poll(device)), std::vector<MenuCommand>{MenuCommand::Pause});

    // Drops the held state without a disconnection, so the same held button is a new press.
    input.forget(1);
    EXPECT_EQ(commandsOf(input.poll(device)), std::vector<MenuCommand>{MenuCommand::Pause});
}
