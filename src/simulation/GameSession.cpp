#include "simulation/GameSession.hpp"

#include "core/Debug.hpp"
#include "core/Hexadecimal.hpp"
#include "replay/ReplayFile.hpp"

#include <chrono>
#include <utility>

void GameSession::startLive(std::uint64_t seed)
{
    finish();
    replay = Replay(seed, players, mapFile, mapHash);
    replay.seatsInPlay = simulation.seatsInPlay;
    replay.holdFireSteps = simulation.holdFireSteps;
    simulation.start(seed);
    mode = Mode::Live;
}

void GameSession::watchNext(Replay recorded)
{
    replay = std::move(recorded);
    watchRequested = true;
}

bool GameSession::watchNext(const std::string& path, const std::vector<std::string>& mapFolders,
                            std::string& mapFolder, std::string& problem)
{
    Replay recorded;
    if (!ReplayFile::load(path, mapFolders, recorded, mapFolder, problem))
        return false;
    watchNext(std::move(recorded));
    return true;
}

void GameSession::startWatching()
{
    finish();
    watchRequested = false;
    simulation.seatsInPlay = replay.seatsInPlay;
    simulation.holdFireSteps = replay.holdFireSteps;
    simulation.start(replay.seed);
    mode = Mode::Watching;
}

void GameSession::playOnlineNext(std::uint64_t seed)
{
    onlineSeed = seed;
    onlineRequested = true;
}

void GameSession::startOnline(std::uint8_t seats)
{
    finish();
    onlineRequested = false;
    // The match's seats alone play, from the first step: an online game has
    // no countdown.
    simulation.seatsInPlay = seats;
    simulation.holdFireSteps = 0;
    replay = Replay(onlineSeed, players, mapFile, mapHash);
    replay.seatsInPlay = seats;
    replay.holdFireSteps = 0;
    simulation.start(onlineSeed);
    mode = Mode::Online;
}

void GameSession::recordConfirmed(const StepInputs& inputs)
{
    if (mode == Mode::Online)
        replay.recordStep(inputs);
}

bool GameSession::advance(const StepInputs& seatInputs)
{
    // The match steps an online game itself.
    if (mode == Mode::Online)
        return false;
    if (mode == Mode::Watching)
    {
        if (simulation.steps >= replay.steps.size())
            return false;
        simulation.advance(replay.steps[simulation.steps]);
        return true;
    }
    // The step plays exactly what its replay keeps. A game longer than a
    // replay holds plays on; its replay keeps the first hours.
    if (replay.recordStep(seatInputs))
        simulation.advance(replay.steps.back());
    else
        simulation.advance(seatInputs);
    return true;
}

bool GameSession::replayRanOut() const
{
    return mode == Mode::Watching && simulation.steps >= replay.steps.size();
}

bool GameSession::finish()
{
    if (mode == Mode::None)
        return false;
    const bool live = mode == Mode::Live || mode == Mode::Online;
    mode = Mode::None;
    // Under the game's name, where the log has the other lines of its run.
    // The world as its last step left it, before the next screen puts its
    // objects away.
    const std::uint64_t checksum = simulation.checksumEveryStep ? simulation.latestChecksum : simulation.checksum();
    Debug::log("Game", "Game checksum " + hexadecimal(checksum) + " after " +
                           std::to_string(simulation.steps) + " steps",
               LogLevel::Info);
    if (!live)
        return true;
    std::string problem;
    if (!ReplayArchive(archiveFolder).store(replay, std::chrono::system_clock::now(), problem))
        Debug::log<GameSession>("Couldn't keep the game's replay: " + problem, LogLevel::Warning);
    return true;
}
