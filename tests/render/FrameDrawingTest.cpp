// The game's own frame drawing (the background's picture copied over the
// window, then what moves) against the drawing it replaces: clear to black,
// sprites in batches, each tile layer from a picture of its own where that is
// exact, every other component of an active owner by its own draw, the GUI
// over it. Both are drawn into the real game's window, on every screen, after
// a resize and after a switch to fullscreen, and must match pixel for pixel.

#include "app/Game.hpp"

#include "app/GuiContext.hpp"
#include "gui/Gui.hpp"
#include "input/SettingsManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "render/LayerCache.hpp"
#include "render/LayerComponent.hpp"
#include "render/ParticleComponent.hpp"
#include "render/PictureComponent.hpp"
#include "render/RenderComponent.hpp"
#include "render/RenderManager.hpp"
#include "render/SpriteBatch.hpp"
#include "render/SpriteComponent.hpp"
#include "states/GameStateManager.hpp"
#include "support/GameTree.hpp"
#include "support/ProcessAudio.hpp"
#include "support/ProcessDisplay.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Clock.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <typeinfo>

namespace
{

sf::Image windowPicture(sf::RenderWindow& window)
{
    sf::Texture texture;
    texture.create(window.getSize().x, window.getSize().y);
    texture.update(window);
    return texture.copyToImage();
}

int differingPixels(const sf::Image& a, const sf::Image& b)
{
    if (a.getSize() != b.getSize())
        return -1;
    int count = 0;
    for (unsigned y = 0; y < a.getSize().y; ++y)
    {
        for (unsigned x = 0; x < a.getSize().x; ++x)
            count += a.getPixel(x, y) != b.getPixel(x, y);
    }
    return count;
}

class FrameDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useProcessDisplay();
        useProcessAudio();
        ASSERT_EQ(chdir(tree.binDirectory().c_str()), 0);
        game = std::make_unique<Game>();
        ASSERT_TRUE(game->init());
        game->frameTimer = [] { return sf::microseconds(16667); };
    }

    void TearDown() override
    {
        layerPictures.clear();
        for (const auto& object : GameObjectManager::getInstance()->objects)
            object->components.clear();
        ASSERT_EQ(chdir("/"), 0);
    }

    void runFrames(int frames)
    {
        for (int i = 0; i < frames && game->window.isOpen(); ++i)
            game->runFrame();
    }

    // Each layer on its own, as the game drew its layers before they shared
    // one picture: from a picture where that is exact, else tile by tile.
    LayerCache& layerPicture(const std::shared_ptr<LayerComponent>& layer)
    {
        std::unique_ptr<LayerCache>& cache = layerPictures[layer.get()];
        if (!cache)
            cache = std::make_unique<LayerCache>(std::vector<std::shared_ptr<LayerComponent>>{layer});
        return *cache;
    }

    // The game's frame against the one drawn as before, in the window as it
    // is now.
    void expectSameAsBefore(const std::string& what)
    {
        SCOPED_TRACE(what);
        // A frame that drew only what changed leaves the whole picture in
        // the back buffer; a swapped one leaves nothing known there.
        const bool lastInParts = game->framesInParts > framesInPartsSeen;
        framesInPartsSeen = game->framesInParts;
        const sf::Image shown = windowPicture(game->window);
        game->interpolateSprites();
        game->drawFrame();
        const sf::Image drawn = windowPicture(game->window);

        game->window.clear(sf::Color(0, 0, 0, 255));
        SpriteBatch batch;
        for (const auto& component : game->renderManager->drawList)
        {
            if (!component->owner->active)
                continue;
            const std::type_info& type = typeid(*component);
            if (type == typeid(SpriteComponent) || type == typeid(PictureComponent))
            {
                if (type == typeid(PictureComponent))
                    static_cast<PictureComponent&>(*component).makeResident();
                if (auto& sprite = static_cast<SpriteComponent&>(*component).sprite)
                    batch.add(*sprite, game->window);
                continue;
            }
            batch.flush(game->window);
            if (type == typeid(LayerComponent))
                layerPicture(std::static_pointer_cast<LayerComponent>(component)).draw(game->window, pixelBudget);
            else
                component->draw(game->window);
        }
        batch.flush(game->window);
        game->gui->gui->draw();
        const sf::Image before = windowPicture(game->window);
        game->window.display();

        EXPECT_EQ(drawn.getSize(), game->window.getSize());
        EXPECT_EQ(differingPixels(drawn, before), 0);
        if (lastInParts)
        {
            EXPECT_EQ(differingPixels(shown, before), 0) << "after drawing only what changed";
        }
    }

    // The pause comes over the game; every other screen is shown alone.
    void show(ScreenId screen)
    {
        if (screen == ScreenId::Pause)
            game->gameStateManager->push(screen);
        else
            game->gameStateManager->replace(screen);
        game->gameStateManager->applyRequests();
        runFrames(3);
    }

    // Play with the spawners firing for a while and every effect in the air.
    void showPlay()
    {
        // 150 frames in all.
        show(ScreenId::Play);
        runFrames(147);
        if (auto effects = ParticleComponent::findEffects())
        {
            effects->burst(sf::Vector2f(700, 400), sf::Color(255, 120, 40), 60, 300, 12, 1);
            effects->flash(sf::Vector2f(900, 500), sf::Color(120, 200, 255), 40, 8, 1);
        }
        runFrames(5);
    }

    void waitForWindowSize(sf::Vector2u size)
    {
        sf::Clock waited;
        while (game->window.getSize() != size && waited.getElapsedTime() < sf::seconds(5))
            game->handleEvents();
        ASSERT_EQ(game->window.getSize(), size);
    }

    // Four players, and no frame-rate limit to wait for.
    GameTree tree{std::regex_replace(std::regex_replace(defaultSettingsText(), std::regex("players = [0-9]+"),
                                                        "players = 4"),
                                     std::regex("fps = [0-9]+"), "fps = 0")};
    std::unique_ptr<Game> game;
    std::map<const LayerComponent*, std::unique_ptr<LayerCache>> layerPictures;
    unsigned long framesInPartsSeen = 0;
    static constexpr std::size_t pixelBudget = RenderManager::cachedPixelBudget;
};

} // namespace

TEST_F(FrameDrawingTest, EveryScreenIsDrawnAsBefore)
{
    runFrames(3);
    expectSameAsBefore("main menu");
    show(ScreenId::Options);
    expectSameAsBefore("options");
    show(ScreenId::Credits);
    expectSameAsBefore("credits");

    const unsigned long blitsBefore = game->renderManager->backgroundBlits();
    showPlay();
    expectSameAsBefore("play");
    // On the test's software renderer the background goes by blit, and play
    // draws only what changes.
    EXPECT_GT(game->renderManager->backgroundBlits(), blitsBefore);
    EXPECT_GT(game->framesInParts, 100u);
    show(ScreenId::Pause);
    expectSameAsBefore("pause");
    show(ScreenId::Death);
    expectSameAsBefore("results");
    show(ScreenId::MainMenu);
    expectSameAsBefore("main menu after a game");
}

TEST_F(FrameDrawingTest, AResizedWindowIsDrawnAsBefore)
{
    // Not the design's shape: the picture has bars beside it.
    game->window.setSize(sf::Vector2u(1000, 700));
    waitForWindowSize(sf::Vector2u(1000, 700));
    runFrames(3);
    expectSameAsBefore("main menu, resized");
    showPlay();
    expectSameAsBefore("play, resized");
}

TEST_F(FrameDrawingTest, AFullscreenWindowIsDrawnAsBefore)
{
    showPlay();
    expectSameAsBefore("play, windowed");
    // As the options screen switches it: the window made again, in a new
    // GL context.
    game->settingsManager->fullscreen = true;
    game->createWindow();
    runFrames(5);
    expectSameAsBefore("play, fullscreen");
    show(ScreenId::Pause);
    expectSameAsBefore("pause, fullscreen");
    game->settingsManager->fullscreen = false;
    game->createWindow();
    runFrames(5);
    expectSameAsBefore("pause, windowed again");
}
