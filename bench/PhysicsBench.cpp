// The physics step with a full arena: 4 players, 2000 bullets in flight and
// about 30 blockers. The bullets as bodies, in the pass that only walks pairs
// with a player and in the plain all-pairs walk it must match; and as the
// game has them, in the pool.

#include "support/AllPairsDetection.hpp"
#include "support/PhysicsScene.hpp"

#include <benchmark/benchmark.h>

namespace
{
constexpr int bulletCount = 2000;
constexpr float frameTime = 1.0f / 60;

// Bullets fill the arena but keep clear of the four players, and nothing
// moves, so every iteration does the same work.
void buildArena(bool pooledBullets = false)
{
    scene::clearBodies();
    const sf::Vector2f playerSpots[] = {{300, 300}, {1600, 300}, {300, 780}, {1600, 780}};
    for (int i = 0; i < 4; ++i)
        scene::addPlayer("Player" + std::to_string(i + 1), playerSpots[i], 24);

    // Walls round the arena and a few pillars.
    for (int i = 0; i < 10; ++i)
    {
        scene::addBlocker("Blocker", {i * 192.0f, 0}, {192, 32});
        scene::addBlocker("Blocker", {i * 192.0f, 1048}, {192, 32});
    }
    for (int i = 0; i < 5; ++i)
    {
        scene::addBlocker("Blocker", {0, 32 + i * 203.0f}, {32, 203});
        scene::addBlocker("Blocker", {1888, 32 + i * 203.0f}, {32, 203});
    }
    scene::addBlocker("Blocker", {900, 500}, {120, 80});
    scene::addBlocker("Blocker", {600, 200}, {64, 64});

    // What shows the pool's bullets, which nothing draws here.
    static GameObject shown("Bullet", scene::bulletType);
    BulletPool& pool = PhysicsManager::getInstance()->bullets;
    pool.clear();
    for (int i = 0; i < bulletCount; ++i)
    {
        float x = 700 + static_cast<float>((i * 37) % 500);
        float y = 100 + static_cast<float>((i * 53) % 880);
        if (!pooledBullets)
        {
            scene::addBullet("Bullet", {x, y}, 8);
            continue;
        }
        pool.add(shown, 8);
        pool.fire({x, y}, {0, 0});
    }
}

void physicsStep(benchmark::State& state)
{
    buildArena();
    PhysicsManager& physics = *PhysicsManager::getInstance();
    for (auto _ : state)
        physics.step(frameTime);
    state.counters["bodies"] = static_cast<double>(physics.bodies.size());
}

void allPairsStep(benchmark::State& state)
{
    buildArena();
    PhysicsManager& physics = *PhysicsManager::getInstance();
    for (auto _ : state)
        stepAllPairs(physics, frameTime);
    state.counters["bodies"] = static_cast<double>(physics.bodies.size());
}
} // namespace

void pooledBulletsStep(benchmark::State& state)
{
    buildArena(true);
    PhysicsManager& physics = *PhysicsManager::getInstance();
    for (auto _ : state)
        physics.step(frameTime);
    state.counters["bodies"] = static_cast<double>(physics.bodies.size());
    state.counters["pooled_bullets"] = static_cast<double>(physics.bullets.size());
}

BENCHMARK(physicsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(pooledBulletsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(allPairsStep)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
