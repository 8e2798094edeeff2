// The headless simulation on one core: four players and 2000 bullets in
// flight on the shipped map, stepped without a window, audio or graphics
// driver. One real second is 60 steps, so 120,000 steps a second is 2000
// times real time.

#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "simulation/HeadlessWorld.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr unsigned playerCount = 4;
// Bullets keep this far from every player's start, so nobody dies and the
// game stays in play for the whole run.
constexpr float playerClearance = 150;

// The shipped map in a game just started, with the full pool of bullets
// spread over the arena at rest and the spawners held back (their volleys
// would end the game).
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
        std::vector<sf::Vector2f> playerPositions;
        for (const auto& player : GameObjectManager::getInstance()->players)
            playerPositions.push_back(player->getPosition());

        unsigned seed = 12345;
        auto nextRandom = [&seed](float range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<float>((seed >> 8) % 100000) / 100000.0f * range;
        };
        for (const auto& object : GameObjectManager::getInstance()->objects)
        {
            if (object->type & ObjectType::Spawner)
                object->active = false;
            if (!(object->type & ObjectType::Bullet))
                continue;
            sf::Vector2f position;
            bool clear = false;
            while (!clear)
            {
                position = sf::Vector2f(200 + nextRandom(1520), 150 + nextRandom(780));
                clear = true;
                for (const auto& player : playerPositions)
                {
                    float dx = player.x - position.x;
                    float dy = player.y - position.y;
                    clear = clear && std::sqrt(dx * dx + dy * dy) > playerClearance;
                }
            }
            object->setPosition(position);
            object->active = true;
        }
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
        for (const auto& bullet : GameObjectManager::getInstance()->bullets)
            active += bullet->active ? 1 : 0;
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
