#include "app/Game.hpp"
#include "assets/AssetManager.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "render/LayerComponent.hpp"
#include "render/RenderManager.hpp"
#include "support/XvfbDisplay.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{

// The world as the play screen shows it: the shipped map loaded with four
// players, every play object but the bullets switched on.
struct PlayScreen
{
    bool loaded = false;
    Game game;
    sf::RenderTexture target;

    PlayScreen()
    {
        SettingsManager* settings = SettingsManager::getInstance();
        settings->players = 4;
        AssetManager* assets = AssetManager::getInstance();
        assets->assetPath = std::string(OSTREL_GAME_DIR) + "/assets/";
        assets->mapPath = assets->assetPath + "Maps/";
        loaded = assets->init(game) && target.create(1920, 1080);
        for (const auto& object : GameObjectManager::getInstance()->objects)
            object->active = (object->type & ObjectType::Play) && !(object->type & ObjectType::Bullet);
    }
};

PlayScreen& playScreen()
{
    static PlayScreen screen;
    return screen;
}

template <bool batched>
void drawPlayScreen(benchmark::State& state)
{
    PlayScreen& screen = playScreen();
    if (!screen.loaded)
    {
        state.SkipWithError("the shipped assets are missing: build the 'assets' target first");
        return;
    }

    double drawCalls = 0;
    for (const auto& drawable : RenderManager::getInstance()->drawList)
    {
        if (!drawable->owner->active)
            continue;
        auto layer = std::dynamic_pointer_cast<LayerComponent>(drawable);
        drawCalls += !layer ? 1 : double(batched ? layer->batches.size() : layer->tiles.size());
    }

    for (auto _ : state)
    {
        screen.target.clear(sf::Color::Black);
        for (const auto& drawable : RenderManager::getInstance()->drawList)
        {
            if (!drawable->owner->active)
                continue;
            auto layer = std::dynamic_pointer_cast<LayerComponent>(drawable);
            if (layer && !batched)
            {
                for (const auto& tile : layer->tiles)
                    screen.target.draw(*tile, sf::RenderStates::Default);
            }
            else
            {
                drawable->draw(screen.target);
            }
        }
        screen.target.display();
    }
    state.counters["draw_calls_per_frame"] = drawCalls;
}

void perSprite(benchmark::State& state)
{
    drawPlayScreen<false>(state);
}

void batched(benchmark::State& state)
{
    drawPlayScreen<true>(state);
}

// The game's own draw pass: sprites in batches, the layers from their
// pictures where that is exact (built in the first iteration).
void fromRenderManager(benchmark::State& state)
{
    PlayScreen& screen = playScreen();
    if (!screen.loaded)
    {
        state.SkipWithError("the shipped assets are missing: build the 'assets' target first");
        return;
    }
    for (auto _ : state)
    {
        screen.target.clear(sf::Color::Black);
        RenderManager::getInstance()->draw(screen.target);
        screen.target.display();
    }
}

} // namespace

BENCHMARK(perSprite)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(batched)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(fromRenderManager)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

int main(int argc, char** argv)
{
    // Off-screen drawing still needs an X display (the one OSTREL_DISPLAY
    // names, or a server of our own); static, so it outlives the textures of
    // the play screen.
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
    // The jukebox is built but never plays here: no sound device needed.
    setenv("ALSOFT_DRIVERS", "null", 0);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
