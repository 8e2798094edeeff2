/*
 * Answers the input queries from public containers that a test fills: a key, pad or button counts
 * as pressed or connected while its number is in the set. The calls leave a trace as well, since
 * axis reads and rumble requests are appended in call order for the test to check afterwards.
 */
#pragma once

#include "input/InputDevice.hpp"

#include <map>
#include <set>
#include <utility>
#include <vector>

// Keys, gamepads and axes as a test sets them, on the standard layout.
class ScriptedDevice : public InputDevice
{
public:
    bool isKeyPressed(int key) override { return keysDown.count(key) > 0; }
    bool isJoystickConnected(unsigned id) override { return connected.count(id) > 0; }
    bool isButtonPressed(unsigned id, unsigned button) override { return buttonsDown.count({id, button}) > 0; }
    float getAxisPosition(unsigned id, sf::Joystick::Axis axis) override
    {
        // Recorded before the lookup, so reading an axis that has no set position, which gives 0,
        // is noted too.
        axesRead.push_back(axis);
        auto position = axes.find({id, axis});
        return position == axes.end() ? 0.0f : position->second;
    }
    // The events the test queued, once.
    std::vector<GamepadEvent> pollGamepadEvents() override { return std::exchange(gamepadEvents, {}); }
    GamepadStyle getGamepadStyle(unsigned id) override
    {
        auto style = styles.find(id);
        return style == styles.end() ? GamepadStyle::Xbox : style->second;
    }
    bool rumble(unsigned id, const Rumble& rumble) override
    {
        // Accepted for every id, whether or not it is in connected.
        rumbles.push_back({id, rumble});
        return true;
    }

    std::set<int> keysDown;
    std::set<unsigned> connected;
    std::set<std::pair<unsigned, unsigned>> buttonsDown;
    std::map<std::pair<unsigned, sf::Joystick::Axis>, float> axes;
    std::vector<sf::Joystick::Axis> axesRead;
    std::vector<GamepadEvent> gamepadEvents;
    std::map<unsigned, GamepadStyle> styles;
    std::vector<std::pair<unsigned, Rumble>> rumbles;
};
