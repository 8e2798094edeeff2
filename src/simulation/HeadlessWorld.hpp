#pragma once

#include "simulation/Simulation.hpp"

#include <string>

// The world of a game without a window, audio device or graphics driver,
// built from a map as the game builds it (the pictures give only their
// sizes) in the process-wide registries: what tests, benchmarks and the
// replay check step. One at a time, and none beside a running game.
class HeadlessWorld
{
public:
    HeadlessWorld() = default;
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;
    // Lets the objects go, as the game's shut-down does.
    ~HeadlessWorld();

    // The map `mapFile` of `assetFolder`'s Maps folder (or at the path
    // `mapFile`, when it names a folder) with `players`
    // players, and the bullets; false, with the problem, when it cannot be
    // built.
    bool build(const std::string& assetFolder, const std::string& mapFile, unsigned players, std::string& problem);

    Simulation simulation;

private:
    bool built = false;
};
