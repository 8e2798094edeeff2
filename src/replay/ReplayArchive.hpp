#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

class Replay;

// The replays folder of the runtime tree: the last game as last.replay, and
// the last games as files named by when they ended, the oldest removed.
class ReplayArchive
{
public:
    static constexpr const char* runtimeFolder = "../replays";
    static constexpr const char* lastFileName = "last.replay";
    static constexpr std::size_t kept = 20;

    // The folder is made, with its parents, when a replay is first stored.
    explicit ReplayArchive(std::string folder);

    // Writes the replay as last.replay and as the file of a game that ended
    // at `ended`, then removes the oldest of those beyond `kept`. False, with
    // the problem, when a file could not be written or an old one removed.
    bool store(const Replay& replay, std::chrono::system_clock::time_point ended, std::string& problem);

    // "20240611-140322-123.replay": the time in UTC to the millisecond, so
    // that names sort as the games ended, summer time or not.
    static std::string timestampedName(std::chrono::system_clock::time_point ended);
    // The names of the timestamped replays in the folder, oldest first.
    // Nothing else in the folder is ever counted or removed.
    std::vector<std::string> timestampedFiles() const;

    const std::string folder;

private:
    std::string pathOf(const std::string& name) const;
    // A name no replay in the folder has yet: two games never share a file.
    std::string freeName(std::chrono::system_clock::time_point ended) const;
    bool removeOldest(std::string& problem) const;
};
