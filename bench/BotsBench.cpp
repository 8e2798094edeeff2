// Four bots on the shipped map with the whole pool of 2000 bullets in the
// arena: what all of them together cost on one step, which must stay under
// a millisecond. Hard decides on every step; Normal and Easy on some steps
// only, so their figure is an average over their decisions.

#include "FullArena.hpp"
#include "bots/BotSeats.hpp"
#include "core/BotSkill.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "simulation/HeadlessWorld.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

namespace
{

struct BusyWorld
{
    HeadlessWorld world;
    std::string problem;

    BusyWorld()
    {
        if (!world.build(std::string(OSTREL_GAME_DIR) + "/assets/", "topdowntest01.tmx", 4, problem))
            return;
        world.simulation.start(0x5EED);
        fillArenaWithBullets();
    }
};

BusyWorld& busyWorld()
{
    static BusyWorld busy;
    return busy;
}

void botsOnOneStep(benchmark::State& state, std::array<BotSkill, 4> skills)
{
    BusyWorld& busy = busyWorld();
    if (!busy.problem.empty())
        return state.SkipWithError(busy.problem.c_str());
    BotSeats bots;
    bots.setSkills(skills);
    bots.restart(1);
    const GameObjectManager& objects = *GameObjectManager::getInstance();
    const BulletPool& pool = PhysicsManager::getInstance()->bullets;
    int bullets = 0;
    for (std::uint32_t on : pool.active)
        bullets += static_cast<int>(on);
    for (auto _ : state)
    {
        StepInputs inputs{};
        bots.play(objects, pool, inputs);
        benchmark::DoNotOptimize(inputs);
    }
    state.counters["bullets_active"] = bullets;
}

void fourHardBots(benchmark::State& state)
{
    botsOnOneStep(state, {BotSkill::Hard, BotSkill::Hard, BotSkill::Hard, BotSkill::Hard});
}

void hardNormalEasyNormal(benchmark::State& state)
{
    botsOnOneStep(state, {BotSkill::Hard, BotSkill::Normal, BotSkill::Easy, BotSkill::Normal});
}

} // namespace

BENCHMARK(fourHardBots)->Unit(benchmark::kMicrosecond);
BENCHMARK(hardNormalEasyNormal)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
