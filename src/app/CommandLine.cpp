/*
 * Turns the program's arguments into a mode and, where the mode plays a replay, a file name. The
 * first argument is looked up in a table that also says whether a file must follow, and the
 * argument count is checked against that. The result is stored only after every check, so a failed
 * parse leaves Play and no file.
 */
#include "app/CommandLine.hpp"

namespace
{
struct Option
{
    const char* name;
    CommandLine::Mode mode;
    bool takesFile;
};

const Option options[] = {
    {"--replay", CommandLine::Mode::WatchReplay, true},
    {"--check-replay", CommandLine::Mode::CheckReplay, true},
    {"--help", CommandLine::Mode::Help, false},
    {"-h", CommandLine::Mode::Help, false},
};
} // namespace

bool CommandLine::parse(const std::vector<std::string>& arguments, std::string& problem)
{
    mode = Mode::Play;
    replayFile.clear();
    if (arguments.empty())
        return true;

    const Option* chosen = nullptr;
    for (const Option& option : options)
    {
        if (arguments[0] == option.name)
            chosen = &option;
    }
    if (!chosen)
    {
        problem = "unknown argument \"" + arguments[0] + "\"";
        return false;
    }
    // The option itself counts: "--replay" needs two arguments, "--help" one.
    const std::size_t expected = chosen->takesFile ? 2 : 1;
    if (arguments.size() < expected || (chosen->takesFile && arguments[1].empty()))
    {
        problem = std::string(chosen->name) + " needs the replay file to play";
        return false;
    }
    // The first surplus argument is the one named: "--replay a b" reports "b", at index 2.
    if (arguments.size() > expected)
    {
        problem = "unexpected argument \"" + arguments[expected] + "\" after " + chosen->name;
        return false;
    }
    mode = chosen->mode;
    if (chosen->takesFile)
        replayFile = arguments[1];
    return true;
}

std::string CommandLine::usage()
{
    return "Usage: ostrel                       play\n"
           "       ostrel --replay FILE         watch a replay (P pauses, 1, 2 and 4 set the speed, Escape quits)\n"
           "       ostrel --check-replay FILE   play a replay without a window and print its steps and checksum\n";
}
