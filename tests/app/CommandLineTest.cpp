/*
 * Runs a table of argument lists through CommandLine::parse and compares the verdict, the exact
 * problem text and, for accepted lists, the mode and replay file. A last check looks for an option
 * in the usage text.
 */
#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Case
{
    std::vector<std::string> arguments;
    bool accepted;
    CommandLine::Mode mode;
    std::string replayFile;
    std::string problem;
};
} // namespace

TEST(CommandLineTest, ArgumentsAskForOneThingOrAreRefusedByName)
{
    using Mode = CommandLine::Mode;
    // Refusals cover a missing or empty file name, an extra argument and an unknown one. Names
    // must match exactly in case, and "--replay=x" is one unknown argument, not an option with its
    // value.
    const Case cases[] = {
        {{}, true, Mode::Play, "", ""},
        {{"--replay", "../replays/last.replay"}, true, Mode::WatchReplay, "../replays/last.replay", ""},
        {{"--check-replay", "game.replay"}, true, Mode::CheckReplay, "game.replay", ""},
        {{"--help"}, true, Mode::Help, "", ""},
        {{"-h"}, true, Mode::Help, "", ""},
        {{"--replay"}, false, Mode::Play, "", "--replay needs the replay file to play"},
        {{"--check-replay", ""}, false, Mode::Play, "", "--check-replay needs the replay file to play"},
        {{"--replay", "a", "b"}, false, Mode::Play, "", "unexpected argument \"b\" after --replay"},
        {{"--help", "--replay"}, false, Mode::Play, "", "unexpected argument \"--replay\" after --help"},
        {{"last.replay"}, false, Mode::Play, "", "unknown argument \"last.replay\""},
        {{"--Replay", "x"}, false, Mode::Play, "", "unknown argument \"--Replay\""},
        {{"--replay=x"}, false, Mode::Play, "", "unknown argument \"--replay=x\""},
    };
    for (const Case& c : cases)
    {
        std::string joined;
        for (const auto& argument : c.arguments)
            joined += argument + " ";
        // Names the arguments in a failure message, as all rows share the same expectations.
        SCOPED_TRACE(joined);
        CommandLine command;
        std::string problem;
        EXPECT_EQ(command.parse(c.arguments, problem), c.accepted);
        // Checked for accepted rows too, where the problem must stay empty.
        EXPECT_EQ(problem, c.problem);
        // A refused row's mode and file are only placeholders, so they are not compared.
        if (c.accepted)
        {
            EXPECT_EQ(command.mode, c.mode);
            EXPECT_EQ(command.replayFile, c.replayFile);
        }
    }
    EXPECT_NE(CommandLine::usage().find("--check-replay FILE"), std::string::npos);
}
