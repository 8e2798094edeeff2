/*
 * Replays a recorded game and prints the step count and checksum it ends with. Loading yields the
 * replay and the folder of its map, the world is built from both, and the recorded inputs then
 * drive the simulation one step each. Failures go to the error stream and return 1.
 */
#include "app/ReplayCheck.hpp"

#include "assets/AssetFiles.hpp"
#include "assets/AssetManager.hpp"
#include "core/Hexadecimal.hpp"
#include "replay/Replay.hpp"
#include "replay/ReplayFile.hpp"
#include "simulation/HeadlessWorld.hpp"

#include <ostream>

int ReplayCheck::run(const std::string& path, std::ostream& out, std::ostream& errors)
{
    const std::string assetFolder = AssetManager::defaultAssetPath;
    Replay replay;
    std::string mapFolder;
    std::string problem;
    // Of a shipped map or of one of the player's own levels.
    if (!ReplayFile::load(path, {assetFolder + "Maps/", assetFiles::levelFolder}, replay, mapFolder, problem))
    {
        errors << "Error: " << problem << std::endl;
        return 1;
    }
    HeadlessWorld world;
    if (!world.build(assetFolder, mapFolder + replay.mapFile, replay.players, problem))
    {
        errors << "Error: " << path << ": " << problem << std::endl;
        return 1;
    }

    // Only the end's checksum is printed.
    Simulation& simulation = world.simulation;
    simulation.checksumEveryStep = false;
    simulation.seatsInPlay = replay.seatsInPlay;
    simulation.holdFireSteps = replay.holdFireSteps;
    simulation.start(replay.seed);
    for (const StepInputs& inputs : replay.steps)
    {
        // Tested before each advance, so a game ending exactly on its last recorded step passes,
        // while one over after 90 of 100 steps fails.
        if (simulation.over)
        {
            errors << "Error: " << path << ": its game is over after " << simulation.steps << " of its "
                   << replay.steps.size() << " steps: it was recorded by another version of the game" << std::endl;
            return 1;
        }
        simulation.advance(inputs);
    }
    // Also reached when the inputs run out before the game is over.
    out << "steps " << simulation.steps << " checksum " << hexadecimal(simulation.checksum()) << std::endl;
    return 0;
}
