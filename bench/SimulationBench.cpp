// The headless simulation on one core: four players and 2000 bullets in
// flight on the shipped map, stepped without a window, audio or graphics
// driver. One real second is 60 steps, so 120,000 steps a second is 2000
// times real time.

#include "FullArena.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "simulation/HeadlessWorld.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

constexpr unsigned playerCount = 4;

// The shipped map in a game just started, with the full pool of bullets in
// the arena.
struct BusyWorld
{
    HeadlessWorld world;
    std::string problem;
    StepInputs inputs{};

    BusyWorld()
    {
        if (!world.build(std::string(OSTREL_GAME_DIR) + "/assets/", "topdowntest01.tmx", playerCount, problem))
            return;
        world.simulation.start(0x5EED);
        fillArenaWithBullets();
    }

    // The players stand still among the bullets, each tested against
    // every one of them on every step.
    void advance()
    {
        world.simulation.advance(inputs);
    }

    int activeBullets() const
    {
        int active = 0;
        for (std::uint32_t on : PhysicsManager::getInstance()->bullets.active)
            active += static_cast<int>(on);
        return active;
    }
};

BusyWorld& busyWorld()
{
    static BusyWorld busy;
    return busy;
}

void reportWorld(benchmark::State& state, BusyWorld& busy)
{
    state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                            benchmark::Counter::kIsRate);
    state.counters["bullets_active"] = busy.activeBullets();
    int players = 0;
    for (const auto& player : GameObjectManager::getInstance()->players)
        players += player->active ? 1 : 0;
    state.counters["players_active"] = players;
}

// One step as the game takes it: the checksum of the state after it too.
void headlessStep(benchmark::State& state)
{
    BusyWorld& busy = busyWorld();
    if (!busy.problem.empty())
        return state.SkipWithError(busy.problem.c_str());
    busy.world.simulation.checksumEveryStep = true;
    for (auto _ : state)
        busy.advance();
    reportWorld(state, busy);
}

// The step alone, as a replay checked for its end takes it.
void headlessStepWithoutChecksum(benchmark::State& state)
{
    BusyWorld& busy = busyWorld();
    if (!busy.problem.empty())
        return state.SkipWithError(busy.problem.c_str());
    busy.world.simulation.checksumEveryStep = false;
    for (auto _ : state)
        busy.advance();
    busy.world.simulation.checksumEveryStep = true;
    reportWorld(state, busy);
}

// The checksum of the whole state.
void stateChecksum(benchmark::State& state)
{
    BusyWorld& busy = busyWorld();
    if (!busy.problem.empty())
        return state.SkipWithError(busy.problem.c_str());
    std::uint64_t checksum = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(checksum = busy.world.simulation.checksum());
    std::vector<std::uint8_t> snapshot;
    busy.world.simulation.save(snapshot);
    state.counters["snapshot_bytes"] = static_cast<double>(snapshot.size());
}

// A rollback's part: the snapshot taken and restored.
void snapshotSaveAndLoad(benchmark::State& state)
{
    BusyWorld& busy = busyWorld();
    if (!busy.problem.empty())
        return state.SkipWithError(busy.problem.c_str());
    std::vector<std::uint8_t> snapshot;
    for (auto _ : state)
    {
        busy.world.simulation.save(snapshot);
        busy.world.simulation.load(snapshot);
    }
}

} // namespace

BENCHMARK(headlessStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(headlessStepWithoutChecksum)->Unit(benchmark::kMicrosecond);
BENCHMARK(stateChecksum)->Unit(benchmark::kMicrosecond);
BENCHMARK(snapshotSaveAndLoad)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
