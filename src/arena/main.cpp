/*
 * Reads the options, plays the games and prints one result line per seat. Results go to standard
 * output and speed figures to standard error, so the varying times stay out of the repeatable
 * results. The exit status is 2 for a bad command line, 1 for a map that cannot be played and 0
 * otherwise.
 */
#include "arena/Arena.hpp"
#include "arena/ArenaOptions.hpp"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

// ostrel-arena: seeded games of a map without a window, one line per seat.
int main(int argc, char** argv)
{
    ArenaOptions options;
    std::string problem;
    if (!options.parse(std::vector<std::string>(argv + 1, argv + argc), problem))
    {
        std::cerr << "ostrel-arena: " << problem << "\n" << ArenaOptions::usage;
        return 2;
    }
    if (options.helpAsked)
    {
        std::cout << ArenaOptions::usage;
        return 0;
    }

    Arena arena;
    std::vector<ArenaSeatResult> results;
    const auto started = std::chrono::steady_clock::now();
    if (!arena.play(options, results, problem))
    {
        std::cerr << "ostrel-arena: " << problem << "\n";
        return 1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    for (unsigned seat = 0; seat < results.size(); ++seat)
        std::cout << results[seat].line(seat) << "\n";
    // The result lines leave the buffer before the speed line is written to the other stream.
    std::cout.flush();
    std::fprintf(stderr, "%u games, %llu steps in %.1f s: %.1f games/s, %.0f steps/s\n", options.games, arena.steps,
                 took.count(), options.games / took.count(), static_cast<double>(arena.steps) / took.count());
    return 0;
}
