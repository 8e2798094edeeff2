#pragma once

#include <SFML/System/Vector2.hpp>

#include <array>
#include <cmath>
#include <cstdint>

// What a player holds on one step, one bit each. A player on a gamepad
// steers with the stick instead of the four movement bits.
namespace PlayerInput
{
constexpr std::uint8_t Up = 1 << 0;
constexpr std::uint8_t Down = 1 << 1;
constexpr std::uint8_t Left = 1 << 2;
constexpr std::uint8_t Right = 1 << 3;
constexpr std::uint8_t Dash = 1 << 4;
// The direction is the stick's lean, not the movement bits.
constexpr std::uint8_t Stick = 1 << 5;
constexpr std::uint8_t All = Up | Down | Left | Right | Dash | Stick;
} // namespace PlayerInput

// One seat's input on one step, as a single value: what the simulation
// steps with, what a replay records, and what a bot or the network could
// give instead of a player.
struct SeatInput
{
    // The largest lean of one stick axis: a stick's lean is kept in 255
    // steps per axis, and the game plays the value it keeps, so a replay
    // steers exactly as the stick did.
    static constexpr int stickSteps = 127;

    std::uint8_t bits = 0;
    // With PlayerInput::Stick, the stick's lean from -stickSteps to
    // stickSteps per axis (right and down positive); 0 otherwise.
    std::int8_t stickX = 0;
    std::int8_t stickY = 0;

    // A stick leaning `lean` (each axis -1 ... 1), kept to the nearest step.
    static SeatInput fromStick(sf::Vector2f lean, bool dash)
    {
        SeatInput input;
        input.bits = PlayerInput::Stick | (dash ? PlayerInput::Dash : 0);
        input.stickX = quantise(lean.x);
        input.stickY = quantise(lean.y);
        return input;
    }

    // The lean the simulation plays, each axis -1 ... 1.
    sf::Vector2f stickLean() const
    {
        return sf::Vector2f(static_cast<float>(stickX) / stickSteps, static_cast<float>(stickY) / stickSteps);
    }

    bool has(std::uint8_t bit) const { return (bits & bit) != 0; }

    bool operator==(const SeatInput& other) const
    {
        return bits == other.bits && stickX == other.stickX && stickY == other.stickY;
    }
    bool operator!=(const SeatInput& other) const { return !(*this == other); }

private:
    static std::int8_t quantise(float axis)
    {
        const float scaled = axis * stickSteps;
        if (std::isnan(scaled))
            return 0;
        if (scaled <= -stickSteps)
            return -stickSteps;
        if (scaled >= stickSteps)
            return stickSteps;
        return static_cast<std::int8_t>(scaled < 0 ? scaled - 0.5f : scaled + 0.5f);
    }
};

// What the first to the fourth seat hold on one step.
using StepInputs = std::array<SeatInput, 4>;
