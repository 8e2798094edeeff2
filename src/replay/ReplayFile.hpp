#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Replay;

// A replay on disk: a versioned binary format, little-endian throughout.
//   8 bytes  "OSTRELRP"
//   u32      format version
//   u64      seed
//   u8       players, 1 to 4
//   u8       seats in play, a bit per seat (version 2; version 1 had all)
//   u32      steps the spawners held fire from the start (version 2; 0 in 1)
//   u16      length of the map's file name, 1 to 255, then the name
//   u64      content hash of the map file
//   u32      steps, at most Replay::maxSteps
//   for each player: u32 runs, then per run u8 PlayerInput bits, i8 and i8
//            the stick's lean across and down (0 without the Stick bit, at
//            most SeatInput::stickSteps either way) and u32 steps they were
//            held; the runs add up to the steps
//   u64      content check: the content hash of every byte before it
// Reading names the first problem it meets and never allocates beyond what
// a valid replay can hold.
class ReplayFile
{
public:
    static constexpr std::uint32_t version = 2;
    // The oldest version still read: games of every seat, firing at once.
    static constexpr std::uint32_t oldestVersion = 1;
    // The bytes a file of the first version lacks: the seats and the held fire.
    static constexpr std::size_t fieldsSinceFirstVersion = 5;
    static constexpr std::size_t maxMapFileName = 255;
    // The largest file a valid replay makes: every step of every player a
    // run of its own.
    static const std::size_t maxFileSize;

    static std::string encode(const Replay& replay);
    // The replay the bytes hold; false, with the problem named and `replay`
    // left as it was, when they hold none.
    static bool decode(const std::string& bytes, Replay& replay, std::string& problem);
    // Whether `replay` could be written and read back as it is: a player
    // count of 1 to 4, a plain map file name, at most Replay::maxSteps steps
    // with no bits outside PlayerInput::All, a lean only with the Stick bit
    // and none within its steps, and no input for absent players.
    static bool isValid(const Replay& replay, std::string& problem);

    // Writes the file atomically: it is replaced only once the new one is
    // complete on disk.
    static bool save(const std::string& path, const Replay& replay, std::string& problem);
    // Reads and decodes the file, then finds the map it was recorded on:
    // the first of `mapFolders` (the shipped maps, then the player's own
    // levels) with a file of its name and its content, into `mapFolder`.
    static bool load(const std::string& path, const std::vector<std::string>& mapFolders, Replay& replay,
                     std::string& mapFolder, std::string& problem);
    // The same with the map in `mapFolder` alone.
    static bool load(const std::string& path, const std::string& mapFolder, Replay& replay, std::string& problem);

    // The content hash of the map file at `path`, as a replay records it.
    static bool hashMap(const std::string& path, std::uint64_t& hash, std::string& problem);
    // The first of `mapFolders` whose file of the name the replay gives has
    // the content it was recorded on. Else the problem: the map's other
    // content where a folder has one, or why the first could not be read.
    static bool findMap(const Replay& replay, const std::vector<std::string>& mapFolders, std::string& mapFolder,
                        std::string& problem);
};
