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
    std::string address = "";
    std::uint16_t port = CommandLine::defaultPort;
};
} // namespace

TEST(CommandLineTest, ArgumentsAskForOneThingOrAreRefusedByName)
{
    using Mode = CommandLine::Mode;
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
        {{"--host"}, true, Mode::Host, "", ""},
        {{"--host", "50000"}, true, Mode::Host, "", "", "", 50000},
        {{"--host", "0"}, false, Mode::Play, "", "\"0\" is no port (1 to 65535) for --host"},
        {{"--host", "65536"}, false, Mode::Play, "", "\"65536\" is no port (1 to 65535) for --host"},
        {{"--host", "-1"}, false, Mode::Play, "", "\"-1\" is no port (1 to 65535) for --host"},
        {{"--host", "1", "2"}, false, Mode::Play, "", "unexpected argument \"2\" after --host"},
        {{"--join", "127.0.0.1"}, true, Mode::Join, "", "", "127.0.0.1"},
        {{"--join", "friend.example:4000"}, true, Mode::Join, "", "", "friend.example", 4000},
        {{"--join"}, false, Mode::Play, "", "--join needs the host to join"},
        {{"--join", ":4000"}, false, Mode::Play, "", "--join needs the host to join"},
        {{"--join", "host:"}, false, Mode::Play, "", "\"\" is no port (1 to 65535) for --join"},
        {{"--join", "host:port"}, false, Mode::Play, "", "\"port\" is no port (1 to 65535) for --join"},
    };
    for (const Case& c : cases)
    {
        std::string joined;
        for (const auto& argument : c.arguments)
            joined += argument + " ";
        SCOPED_TRACE(joined);
        CommandLine command;
        std::string problem;
        EXPECT_EQ(command.parse(c.arguments, problem), c.accepted);
        EXPECT_EQ(problem, c.problem);
        if (c.accepted)
        {
            EXPECT_EQ(command.mode, c.mode);
            EXPECT_EQ(command.replayFile, c.replayFile);
            EXPECT_EQ(command.address, c.address);
            EXPECT_EQ(command.port, c.port);
        }
    }
    EXPECT_NE(CommandLine::usage().find("--check-replay FILE"), std::string::npos);
    EXPECT_NE(CommandLine::usage().find("--join HOST[:PORT]"), std::string::npos);
}
