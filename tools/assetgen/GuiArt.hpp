#pragma once

#include <string>

class TextRenderer;

// Buttons, labels, checkboxes, the slider and the key and gamepad pictures
// of the menu screens, under "Buttons/", "Labels/" and "Other/".
bool generateGui(const std::string& assetDirectory, const TextRenderer& text);
