// Feeds arbitrary bytes to the replay reader: it must refuse what it cannot
// play without touching the replay, and what it accepts must be a replay the
// writer takes and writes back to the same game.
#include "FuzzCheck.hpp"

#include "replay/Replay.hpp"
#include "replay/ReplayFile.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Replay before(0xF00D, 2, "before.tmx", 1);
    Replay replay = before;
    std::string problem;
    const bool accepted = ReplayFile::decode(bytes, replay, problem);
    fuzzCheck(accepted == problem.empty(), "a replay is accepted exactly when no problem is reported");
    if (!accepted)
    {
        fuzzCheck(replay == before, "a refused file leaves the replay as it was");
        return 0;
    }

    std::string invalid;
    fuzzCheck(ReplayFile::isValid(replay, invalid), "an accepted replay is one the writer takes");
    const std::string written = ReplayFile::encode(replay);
    // Only runs of equal inputs side by side can be written shorter; a file
    // of the first version gains the fields it lacked.
    const bool firstVersion = static_cast<unsigned char>(bytes[8]) == 1;
    fuzzCheck(written.size() <= bytes.size() + (firstVersion ? ReplayFile::fieldsSinceFirstVersion : 0),
              "a replay is written no longer than the file it came from");
    Replay again;
    std::string againProblem;
    fuzzCheck(ReplayFile::decode(written, again, againProblem) && again == replay,
              "an accepted replay reads back from its own writing as it was");
    return 0;
}
