#pragma once

#include <string>

class TextRenderer;

// The four full-screen pictures (1920 x 1080) under "Screens/".
bool generateScreens(const std::string& assetDirectory, const TextRenderer& text);
