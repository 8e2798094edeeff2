// Whole arena games on the shipped map without a window, as ostrel-arena
// plays them: hard, normal, easy and idle seats, games of at most 60 s.

#include "arena/Arena.hpp"
#include "arena/ArenaOptions.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

void arenaGames(benchmark::State& state)
{
    ArenaOptions options;
    options.mapFile = std::string(OSTREL_GAME_DIR) + "/assets/Maps/topdowntest01.tmx";
    options.games = 30;
    options.longestGame = 60;
    unsigned long long steps = 0;
    // One world per process: the one iteration plays all the games in it.
    for (auto _ : state)
    {
        Arena arena;
        std::vector<ArenaSeatResult> results;
        std::string problem;
        if (!arena.play(options, results, problem))
            return state.SkipWithError(problem.c_str());
        steps += arena.steps;
    }
    state.counters["games_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * options.games), benchmark::Counter::kIsRate);
    state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(arenaGames)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
