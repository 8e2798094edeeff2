#include "app/CommandLine.hpp"

namespace
{
enum class Takes
{
    Nothing,
    File,
    // An optional port.
    Port,
    // HOST or HOST:PORT.
    Address,
};

struct Option
{
    const char* name;
    CommandLine::Mode mode;
    Takes takes;
};

const Option options[] = {
    {"--replay", CommandLine::Mode::WatchReplay, Takes::File},
    {"--check-replay", CommandLine::Mode::CheckReplay, Takes::File},
    {"--host", CommandLine::Mode::Host, Takes::Port},
    {"--join", CommandLine::Mode::Join, Takes::Address},
    {"--help", CommandLine::Mode::Help, Takes::Nothing},
    {"-h", CommandLine::Mode::Help, Takes::Nothing},
};

// 1 to 65535 in decimal digits alone.
bool readPort(const std::string& text, std::uint16_t& port)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(text);
    if (value == 0 || value > 65535)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}
} // namespace

bool CommandLine::parse(const std::vector<std::string>& arguments, std::string& problem)
{
    mode = Mode::Play;
    replayFile.clear();
    address.clear();
    port = defaultPort;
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
    const std::string name = chosen->name;
    const bool required = chosen->takes == Takes::File || chosen->takes == Takes::Address;
    const std::size_t expected = chosen->takes == Takes::Nothing ? 1 : (required || arguments.size() > 1 ? 2 : 1);
    if (required && (arguments.size() < 2 || arguments[1].empty()))
    {
        problem = name + (chosen->takes == Takes::File ? " needs the replay file to play" : " needs the host to join");
        return false;
    }
    if (arguments.size() > expected)
    {
        problem = "unexpected argument \"" + arguments[expected] + "\" after " + name;
        return false;
    }
    std::string portText;
    if (chosen->takes == Takes::File)
        replayFile = arguments[1];
    else if (chosen->takes == Takes::Port && expected == 2)
        portText = arguments[1];
    else if (chosen->takes == Takes::Address)
    {
        const std::size_t colon = arguments[1].rfind(':');
        address = arguments[1].substr(0, colon);
        if (colon != std::string::npos)
            portText = arguments[1].substr(colon + 1);
        if (address.empty())
        {
            problem = name + " needs the host to join";
            return false;
        }
        if (colon != std::string::npos && portText.empty())
            portText = ":";
    }
    if (!portText.empty() && !readPort(portText, port))
    {
        problem = "\"" + (portText == ":" ? std::string() : portText) + "\" is no port (1 to 65535) for " + name;
        return false;
    }
    mode = chosen->mode;
    return true;
}

std::string CommandLine::usage()
{
    return "Usage: ostrel                       play\n"
           "       ostrel --replay FILE         watch a replay (P pauses, 1, 2 and 4 set the speed, Escape quits)\n"
           "       ostrel --check-replay FILE   play a replay without a window and print its steps and checksum\n"
           "       ostrel --host [PORT]         host an online match (port 47600 unless given)\n"
           "       ostrel --join HOST[:PORT]    join the online match of HOST\n";
}
