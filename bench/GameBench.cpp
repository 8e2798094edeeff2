#include "DrawCallCounter.hpp"
#include "FullArena.hpp"
#include "app/Game.hpp"
#include "gameplay/PlayerController.hpp"
#include "input/InputManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "objects/WorldEvent.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "render/ParticleComponent.hpp"
#include "states/GameState.hpp"
#include "states/GameStateManager.hpp"
#include "support/XvfbDisplay.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

constexpr unsigned playerCount = 4;

long residentKibibytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

// A runtime tree of the game's own shape in /tmp: the staged assets, the
// committed settings with four players and no frame-rate limit, a log folder.
std::string makeRuntimeTree()
{
    std::string pattern = (fs::temp_directory_path() / "ostrel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return "";
    fs::create_directories(pattern + "/bin");
    fs::create_directories(pattern + "/config");
    fs::create_directories(pattern + "/logs");
    fs::create_symlink(std::string(OSTREL_GAME_DIR) + "/assets", pattern + "/assets");

    std::ifstream committed(std::string(OSTREL_SOURCE_DIR) + "/config/settings.txt");
    std::ofstream settings(pattern + "/config/settings.txt");
    std::string line;
    while (std::getline(committed, line))
    {
        if (line.rfind("players", 0) == 0)
            line = "players = " + std::to_string(playerCount);
        else if (line.rfind("fps", 0) == 0)
            line = "fps = 0";
        settings << line << '\n';
    }
    return pattern;
}

// The whole game started as the executable starts it, then put in play with
// four players and the full pool of 2000 bullets flying.
struct PlayingGame
{
    std::string tree;
    std::string problem;
    Game game;
    int activeBullets = 0;
    int activePlayers = 0;
    long residentAfterSetUp = 0;

    PlayingGame()
    {
        tree = makeRuntimeTree();
        if (tree.empty() || chdir((tree + "/bin").c_str()) != 0)
        {
            problem = "no runtime tree could be made";
            return;
        }
        if (!game.init())
        {
            problem = "the game did not start: see " + tree + "/logs/Release.log";
            return;
        }
        game.gameStateManager->replace(ScreenId::Play);
        game.gameStateManager->applyRequests();

        fillArenaWithBullets();
        residentAfterSetUp = residentKibibytes();
        count();
    }

    void count()
    {
        activeBullets = 0;
        activePlayers = 0;
        for (const auto& object : GameObjectManager::getInstance()->objects)
        {
            if (!object->active)
                continue;
            activeBullets += (object->type & ObjectType::Bullet) ? 1 : 0;
            activePlayers += (object->type & ObjectType::Player) ? 1 : 0;
        }
    }

    // One step of the world, what a frame at 60 fps runs after its events.
    void simulate()
    {
        game.stepSimulation();
    }
};

PlayingGame& playingGame()
{
    static PlayingGame playing;
    return playing;
}

void reportCounters(benchmark::State& state, PlayingGame& playing)
{
    playing.count();
    state.counters["bullets_active"] = playing.activeBullets;
    state.counters["players_active"] = playing.activePlayers;
    state.counters["rss_kib_in_play"] = static_cast<double>(playing.residentAfterSetUp);
}

// Input, physics, component updates and the screen's update.
void frameWithoutDrawing(benchmark::State& state)
{
    PlayingGame& playing = playingGame();
    if (!playing.problem.empty())
    {
        state.SkipWithError(playing.problem.c_str());
        return;
    }
    for (auto _ : state)
        playing.simulate();
    reportCounters(state, playing);
}

// Everything the frames sent to the graphics driver since `before`, per
// frame: the draw list, the GUI and the debug outlines if any.
void reportDrawCalls(benchmark::State& state, unsigned long before)
{
    state.counters["draw_calls_per_frame"] = benchmark::Counter(static_cast<double>(DrawCallCounter::count() - before),
                                                                benchmark::Counter::kAvgIterations);
}

// The same, then the render pass into the game's window: the draw list, the
// GUI and the buffer swap (with no frame-rate limit).
void wholeFrame(benchmark::State& state)
{
    PlayingGame& playing = playingGame();
    if (!playing.problem.empty())
    {
        state.SkipWithError(playing.problem.c_str());
        return;
    }
    unsigned long drawCallsBefore = DrawCallCounter::count();
    for (auto _ : state)
    {
        playing.simulate();
        playing.game.render();
    }
    reportCounters(state, playing);
    reportDrawCalls(state, drawCallsBefore);
}

// The whole frame again with the feedback at its busiest: every gauge
// cooling down, and a hit burst and a shove flash on every player twice a
// second, so that some hundreds of particles are always in the air.
void wholeFrameWithEffects(benchmark::State& state)
{
    PlayingGame& playing = playingGame();
    if (!playing.problem.empty())
    {
        state.SkipWithError(playing.problem.c_str());
        return;
    }
    std::vector<std::shared_ptr<PlayerController>> controllers;
    std::vector<WorldEvent> hitsAndShoves;
    for (const auto& player : GameObjectManager::getInstance()->getPlayers())
    {
        if (auto controller = player->getComponent<PlayerController>())
        {
            controllers.push_back(controller);
            for (WorldEvent::Kind kind : {WorldEvent::Kind::Death, WorldEvent::Kind::Shove})
            {
                WorldEvent event;
                event.kind = kind;
                event.object = player.get();
                event.other = player.get();
                event.playerNumber = controller->playerIndex + 1;
                event.position = player->getPosition();
                event.cause = "hit by a bullet";
                hitsAndShoves.push_back(event);
            }
        }
    }
    auto particles = ParticleComponent::findEffects();
    unsigned frame = 0;
    unsigned long drawCallsBefore = DrawCallCounter::count();
    for (auto _ : state)
    {
        for (const auto& controller : controllers)
            controller->dashTimer = std::fmod(static_cast<float>(frame) * Game::stepTime, controller->dashCooldown);
        if (frame % 30 == 0)
            playing.game.effects.play(hitsAndShoves);
        ++frame;
        playing.simulate();
        playing.game.render();
    }
    reportCounters(state, playing);
    reportDrawCalls(state, drawCallsBefore);
    state.counters["particles_in_the_air"] = particles ? static_cast<double>(particles->particles.size()) : 0;
}

} // namespace

BENCHMARK(frameWithoutDrawing)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(wholeFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(wholeFrameWithEffects)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

int main(int argc, char** argv)
{
    // The game's window needs an X display: the one OSTREL_DISPLAY names, or
    // a server of our own; static, so it outlives the game.
    static std::unique_ptr<XvfbDisplay> display;
    if (const char* given = std::getenv("OSTREL_DISPLAY"))
    {
        setenv("DISPLAY", given, 1);
    }
    else
    {
        display = std::make_unique<XvfbDisplay>();
        display->makeDefault();
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    PlayingGame& playing = playingGame();
    if (playing.problem.empty())
    {
        // Breaks the object and component cycles, as the game does at exit.
        playing.game.shutdown();
        playing.game.window.close();
    }
    std::error_code ignored;
    fs::remove_all(playing.tree, ignored);
    return 0;
}
