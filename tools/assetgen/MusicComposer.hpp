#pragma once

#include <string>

// Composes and writes the five music tracks "Audio/vesp00.wav" to "Audio/vesp04.wav".
bool generateMusic(const std::string& assetDirectory);
