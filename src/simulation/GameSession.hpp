#pragma once

#include "replay/Replay.hpp"
#include "replay/ReplayArchive.hpp"
#include "simulation/Match.hpp"
#include "simulation/Simulation.hpp"

#include <cstdint>
#include <string>
#include <vector>

// The game being played or watched: a live game records what the seats
// hold on every step and goes to the replay archive when it ends; a watched
// one takes every step's inputs from its replay. Either way its end logs
// the checksum of the world and the steps it took.
class GameSession
{
public:
    // A new game on the seed, recorded as the seats play it.
    void startLive(std::uint64_t seed);
    // The game of `replay`, which the next start of play watches.
    void watchNext(Replay recorded);
    // The same for the replay file at `path`, recorded on a map of one of
    // `mapFolders`, which `mapFolder` names; false, with the problem, when
    // it holds none to play.
    bool watchNext(const std::string& path, const std::vector<std::string>& mapFolders, std::string& mapFolder,
                   std::string& problem);
    // Whether the next start of play watches a replay.
    bool watchesNext() const { return watchRequested; }
    // Starts the game watchNext gave.
    void startWatching();

    // A game played with other machines on the seed they share: the next
    // start of play starts it, and its replay keeps the steps every machine
    // confirmed, as they come.
    void playOnlineNext(std::uint64_t seed);
    bool playsOnlineNext() const { return onlineRequested; }
    void startOnline(std::uint8_t seats);
    void recordConfirmed(const StepInputs& inputs);

    bool inProgress() const { return mode != Mode::None; }
    bool isWatching() const { return mode == Mode::Watching; }
    bool isOnline() const { return mode == Mode::Online; }
    // One step with what the seats hold, or in a watched game what its
    // replay holds for the step; false when a watched replay has no step
    // left to take.
    bool advance(const StepInputs& seatInputs);
    // A watched replay has no step left.
    bool replayRanOut() const;
    // The game's end: its checksum line, and a live game's replay into the
    // archive. Once per game: false when none is in progress.
    bool finish();

    Simulation simulation;
    // The match the games are rounds of.
    Match match;
    // The world's map and players, which every replay records.
    std::string mapFile;
    std::uint64_t mapHash = 0;
    unsigned players = 1;
    std::string archiveFolder = ReplayArchive::runtimeFolder;
    // The game in play, or the last one: what "Watch replay" shows.
    Replay replay;
    // How fast a watched replay runs: 1, 2 or 4 steps for every step of
    // real time.
    float speed = 1;

private:
    enum class Mode
    {
        None,
        Live,
        Watching,
        Online
    };
    Mode mode = Mode::None;
    bool watchRequested = false;
    bool onlineRequested = false;
    std::uint64_t onlineSeed = 0;
};
