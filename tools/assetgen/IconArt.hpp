#pragma once

#include <string>

// The game's icon at every size of the asset table's icon list.
bool generateIcons(const std::string& assetDirectory);
