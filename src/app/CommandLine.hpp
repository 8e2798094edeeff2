#pragma once

#include <string>
#include <vector>

// What the game was started to do, from its arguments:
//   ostrel                       play
//   ostrel --replay FILE         watch a replay in the window
//   ostrel --check-replay FILE   play a replay without a window and print
//                                its steps and checksum
//   ostrel --help                say so
class CommandLine
{
public:
    enum class Mode
    {
        Play,
        WatchReplay,
        CheckReplay,
        Help,
    };

    // False, with the problem, for arguments that ask for nothing the game does.
    bool parse(const std::vector<std::string>& arguments, std::string& problem);
    // The usage lines, for --help and after a problem.
    static std::string usage();

    Mode mode = Mode::Play;
    std::string replayFile;
};
