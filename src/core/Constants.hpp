#pragma once

// Numbers that several parts of the game must agree on.

// Angles are in degrees, turned into radians with this rounded pi, so the
// patterns and the facing come out exactly as tuned.
inline constexpr double roundedPi = 3.14159;
inline constexpr double degreesToRadians = roundedPi / 180;
inline constexpr double degreesPerRadian = 180 / roundedPi;
// For float maths: pi rounded to a float first, then divided.
inline constexpr float degreesToRadiansFloat = static_cast<float>(roundedPi) / 180;
inline constexpr float fullTurnDegrees = 360.0f;

// The length of one step of the world, in seconds: every number of the game
// is tuned for it.
inline constexpr float stepSeconds = 1.0f / 60;

// One to four players share the screen.
inline constexpr unsigned maximumPlayers = 4;

// Music and effects volumes, as the settings and SFML count them: 0 is silent.
inline constexpr unsigned maximumVolume = 100;
