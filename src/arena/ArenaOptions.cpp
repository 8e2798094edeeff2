/*
 * Turns the arena's command line into its settings. Parsing takes an option and its value at a
 * time, stores each value as it is read and stops at the first problem, so a refused line may
 * leave some fields changed. One table of seat names serves both the reading of --seats and the
 * printing of results.
 */
#include "arena/ArenaOptions.hpp"

#include <algorithm>
#include <cctype>
#include <sstream>

// The defaults, seat kinds and limits told here are written out by hand and must follow the fields
// of ArenaOptions, the name table and the checks in parse.
const char* const ArenaOptions::usage =
    "usage: ostrel-arena --map FILE [--games N] [--seed S] [--seats KIND,KIND,...] [--longest SECONDS]\n"
    "                    [--assets FOLDER]\n"
    "  Plays N seeded games of the map without a window and prints, for each seat,\n"
    "  seat K KIND median_s X p10_s Y wins W\n"
    "  KIND is easy, normal, hard, idle or random; one to four seats (default hard,normal,easy,idle).\n"
    "  N defaults to 100, S to 1, the longest game to 300 seconds; the pictures the map names are\n"
    "  looked for in the folder above the map's own unless --assets names one.\n";

namespace
{
// A kind added to ArenaSeat needs a row here: without one it cannot be chosen, and seatName prints
// it as "idle".
const std::pair<ArenaSeat, const char*> seatNames[] = {
    {ArenaSeat::Idle, "idle"}, {ArenaSeat::Random, "random"}, {ArenaSeat::Easy, "easy"},
    {ArenaSeat::Normal, "normal"}, {ArenaSeat::Hard, "hard"},
};

bool readWhole(const std::string& text, unsigned long long& value)
{
    // Stream reading alone would take "-1" and wrap it to a huge unsigned number, so anything but
    // digits is refused first.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    std::istringstream in(text);
    in >> value;
    // Digits too large for the type, such as 18446744073709551616 where it has 64 bits, make the
    // stream fail.
    return !in.fail();
}

bool readSeats(const std::string& text, std::vector<ArenaSeat>& seats, std::string& problem)
{
    // The default seats go first, so the list given replaces them instead of adding to them.
    seats.clear();
    std::istringstream in(text);
    std::string name;
    while (std::getline(in, name, ','))
    {
        auto found = std::find_if(std::begin(seatNames), std::end(seatNames),
                                  [&name](const auto& entry) { return name == entry.second; });
        if (found == std::end(seatNames))
        {
            problem = "unknown seat \"" + name + "\" (easy, normal, hard, idle or random)";
            return false;
        }
        seats.push_back(found->first);
    }
    // std::getline yields no empty name after a last comma, so "hard," would pass as one seat
    // without the test of the text's end. "hard,,easy" already failed above on its empty name.
    if (seats.empty() || seats.size() > 4 || (!text.empty() && text.back() == ','))
    {
        problem = "--seats takes one to four kinds separated by commas";
        return false;
    }
    return true;
}
} // namespace

std::string ArenaOptions::seatName(ArenaSeat seat)
{
    for (const auto& [value, name] : seatNames)
    {
        if (value == seat)
            return name;
    }
    return "idle";
}

bool ArenaOptions::parse(const std::vector<std::string>& arguments, std::string& problem)
{
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h")
        {
            // Nothing after the help option is read and mapFile may be empty, so callers must look
            // at helpAsked before they play.
            helpAsked = true;
            return true;
        }
        const bool takesValue = option == "--map" || option == "--games" || option == "--seed" ||
                                option == "--seats" || option == "--longest" || option == "--assets";
        if (!takesValue)
        {
            problem = "unknown argument \"" + option + "\"";
            return false;
        }
        if (i + 1 >= arguments.size())
        {
            problem = option + " needs a value";
            return false;
        }
        // The index moves on to the value here, so the loop's own step lands on the next option.
        const std::string& value = arguments[++i];
        unsigned long long number = 0;
        if (option == "--map")
            mapFile = value;
        else if (option == "--assets")
            assetFolder = value;
        else if (option == "--seats")
        {
            if (!readSeats(value, seats, problem))
                return false;
        }
        else if (option == "--seed")
        {
            if (!readWhole(value, number))
            {
                problem = "--seed takes a whole number, not \"" + value + "\"";
                return false;
            }
            seed = number;
        }
        else if (!readWhole(value, number) || number == 0 || number > 1000000)
        {
            // Only --games and --longest come this far. Their limit fits an unsigned and is exact
            // as a float.
            problem = option + " takes a whole number from 1 to 1000000, not \"" + value + "\"";
            return false;
        }
        else if (option == "--games")
            games = static_cast<unsigned>(number);
        else
            longestGame = static_cast<float>(number);
    }
    if (mapFile.empty())
    {
        problem = "--map FILE is required";
        return false;
    }
    return true;
}
