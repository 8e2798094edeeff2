#pragma once

#include <string>

// The game's icon, "Icons/ostrel-<size>.png", at every size the window and
// the desktop's icon theme use.
bool generateIcons(const std::string& assetDirectory);
