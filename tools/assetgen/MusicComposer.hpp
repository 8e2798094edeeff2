#pragma once

#include <string>

// Composes and writes the five music tracks "Audio/vesp00.ogg" to "Audio/vesp04.ogg".
bool generateMusic(const std::string& assetDirectory);
