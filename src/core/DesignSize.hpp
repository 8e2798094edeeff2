#pragma once

// Every screen is laid out for this size, in pixels; the art is drawn for it.
inline constexpr unsigned designWidth = 1920;
inline constexpr unsigned designHeight = 1080;

// The image buttons of the menu screens.
inline constexpr unsigned screenButtonWidth = 194;
inline constexpr unsigned screenButtonHeight = 96;
