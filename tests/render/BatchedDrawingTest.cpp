#include "render/LayerCache.hpp"
#include "render/LayerComponent.hpp"
#include "render/RenderManager.hpp"
#include "render/SpriteComponent.hpp"

#include "objects/GameObject.hpp"
#include "support/DisplayTest.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/Window/Context.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// An odd size, so that no picture lines up with the target by chance.
const sf::Vector2u targetSize(203, 131);

// The views a window can have: its own pixels, and the design size scaled
// into a letterboxed part of it.
sf::View pixelView()
{
    return sf::View(sf::FloatRect(0, 0, float(targetSize.x), float(targetSize.y)));
}

sf::View letterboxedView()
{
    sf::View view(sf::FloatRect(0, 0, 320, 180));
    view.setViewport(sf::FloatRect(0.05f, 0.1f, 0.9f, 0.8f));
    return view;
}

// The same pattern with the given alpha on every pixel, and with a hole of
// alpha 0 in its middle when asked.
sf::Image imageWithAlpha(unsigned width, unsigned height, sf::Uint8 alpha, bool hole)
{
    sf::Image image = patternImage(width, height);
    for (unsigned y = 0; y < height; ++y)
    {
        for (unsigned x = 0; x < width; ++x)
        {
            sf::Color color = image.getPixel(x, y);
            bool inHole = hole && x > width / 4 && x < width * 3 / 4 && y > height / 4 && y < height * 3 / 4;
            color.a = inHole ? 0 : alpha;
            image.setPixel(x, y, color);
        }
    }
    return image;
}

// Where two pictures differ, for the failure message.
std::string differences(const sf::Image& a, const sf::Image& b)
{
    if (a.getSize() != b.getSize())
        return "sizes differ";
    int count = 0;
    std::string first;
    for (unsigned y = 0; y < a.getSize().y; ++y)
    {
        for (unsigned x = 0; x < a.getSize().x; ++x)
        {
            if (a.getPixel(x, y) == b.getPixel(x, y))
                continue;
            if (count++ == 0)
                first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return std::to_string(count) + " pixels differ" + first;
}

class BatchedDrawingTest : public DisplayTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bulletTexture.loadFromImage(imageWithAlpha(9, 7, 255, true)));
        ASSERT_TRUE(playerTexture.loadFromImage(imageWithAlpha(13, 11, 200, false)));
        ASSERT_TRUE(tileTexture.loadFromImage(patternImage(32, 16)));
    }

    std::shared_ptr<GameObject> addSprite(const sf::Texture& texture, sf::Vector2f position, float rotation,
                                          int drawOrder)
    {
        auto object = std::make_shared<GameObject>("Thing", 0);
        object->active = true;
        object->setPosition(position);
        object->setRotation(rotation);
        auto component = std::make_shared<SpriteComponent>(drawOrder, object);
        component->setSprite(std::make_shared<sf::Sprite>(texture));
        component->update(0);
        object->addComponent(component);
        RenderManager::getInstance()->addDrawable(component);
        objects.push_back(object);
        return object;
    }

    // Every cell of a grid of 16-pixel tiles larger than the target.
    static std::vector<sf::Vector2f> everyCell()
    {
        std::vector<sf::Vector2f> cells;
        for (int y = 0; y < 12; ++y)
        {
            for (int x = 0; x < 21; ++x)
                cells.push_back(sf::Vector2f(float(x * 16), float(y * 16)));
        }
        return cells;
    }

    std::shared_ptr<LayerComponent> addLayer(const sf::Texture& texture, std::vector<sf::Vector2f> cells,
                                             int drawOrder)
    {
        std::vector<std::shared_ptr<sf::Sprite>> tiles;
        for (sf::Vector2f cell : cells)
        {
            auto tile = std::make_shared<sf::Sprite>(texture, sf::IntRect(16, 0, 16, 16));
            tile->setPosition(cell);
            tiles.push_back(tile);
        }
        auto object = std::make_shared<GameObject>("Background", 0x102);
        object->active = true;
        auto layer = std::make_shared<LayerComponent>(drawOrder, object, tiles);
        object->addComponent(layer);
        RenderManager::getInstance()->addDrawable(layer);
        objects.push_back(object);
        return layer;
    }

    // Every component of an active owner drawn by its own draw, one by one.
    sf::Image drawnOneByOne(const sf::View& view, sf::Color background = sf::Color(10, 20, 30))
    {
        sf::RenderTexture target;
        EXPECT_TRUE(target.create(targetSize.x, targetSize.y));
        target.setView(view);
        target.clear(background);
        for (const auto& component : RenderManager::getInstance()->drawList)
        {
            if (component->owner->active)
                component->draw(target);
        }
        return capture(target);
    }

    sf::Image drawnByRenderManager(sf::RenderTexture& target, const sf::View& view)
    {
        target.setView(view);
        target.clear(sf::Color(10, 20, 30));
        RenderManager::getInstance()->draw(target);
        return capture(target);
    }

    void TearDown() override
    {
        for (const auto& object : objects)
            object->components.clear();
        RenderManager::getInstance()->drawList.clear();
    }

    sf::Texture bulletTexture;
    sf::Texture playerTexture;
    sf::Texture tileTexture;
    std::vector<std::shared_ptr<GameObject>> objects;
};

} // namespace

TEST_F(BatchedDrawingTest, BatchedSpritesMatchDrawingThemOneByOnePixelForPixel)
{
    // Runs of one texture broken by another texture and by a layer, turned,
    // overlapping and partly off the target, some switched off.
    addLayer(tileTexture, {{0, 0}, {16, 0}, {48, 32}}, 0);
    addSprite(playerTexture, {20, 20}, 0, 2);
    addSprite(playerTexture, {27, 24}, 33, 2);
    addLayer(tileTexture, {{64, 64}, {80, 64}}, 3);
    for (int i = 0; i < 40; ++i)
    {
        auto bullet = addSprite(bulletTexture, {float(i * 5 - 4), float(i * 3 % 130)}, float(i * 17), 10);
        bullet->active = i % 7 != 3;
    }
    addSprite(playerTexture, {100, 50}, 270, 10);
    addSprite(bulletTexture, {104, 52}, 45, 10);
    objects[5]->getComponent<SpriteComponent>()->sprite->setColor(sf::Color(255, 128, 0, 100));
    // A component whose sprite was never set is drawn by neither.
    auto unset = std::make_shared<GameObject>("Thing", 0);
    unset->active = true;
    RenderManager::getInstance()->addDrawable(std::make_shared<SpriteComponent>(10, unset));

    for (const sf::View& view : {pixelView(), letterboxedView()})
    {
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(targetSize.x, targetSize.y));
        sf::Image batched = drawnByRenderManager(target, view);
        sf::Image oneByOne = drawnOneByOne(view);
        EXPECT_TRUE(samePixels(batched, oneByOne)) << differences(batched, oneByOne);
        EXPECT_NE(batched.getPixel(22, 22), sf::Color(10, 20, 30));
    }
}

TEST_F(BatchedDrawingTest, SpritesAreDrawnWhereTheyAreAtDrawingTime)
{
    auto first = addSprite(bulletTexture, {10, 10}, 0, 10);
    addSprite(bulletTexture, {30, 10}, 0, 10);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(targetSize.x, targetSize.y));
    drawnByRenderManager(target, pixelView());

    // Placed again between two frames, as the game does before drawing.
    auto sprite = first->getComponent<SpriteComponent>()->sprite;
    sprite->setPosition(150, 90);
    sprite->setRotation(30);
    EXPECT_TRUE(samePixels(drawnByRenderManager(target, pixelView()), drawnOneByOne(pixelView())));
}

TEST_F(BatchedDrawingTest, CachedLayersMatchDrawingTheirTilesPixelForPixel)
{
    struct Case
    {
        const char* name;
        sf::Image image;
        bool full;
        bool cached;
        bool opaque;
    };
    // Opaque tiles over the whole target; opaque tiles with holes; a few
    // opaque tiles among empty cells, cheaper drawn as they are; see-through
    // tiles, which must be drawn as they are.
    const Case cases[] = {
        {"opaque and full", patternImage(32, 16), true, true, true},
        {"holes", imageWithAlpha(32, 16, 255, true), true, true, false},
        {"a few tiles", patternImage(32, 16), false, false, false},
        {"see-through", imageWithAlpha(32, 16, 128, false), false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sf::Texture texture;
        ASSERT_TRUE(texture.loadFromImage(c.image));
        std::vector<sf::Vector2f> cells;
        for (int y = 0; y < (c.full ? 12 : 3); ++y)
        {
            for (int x = 0; x < (c.full ? 21 : 4); ++x)
                cells.push_back(sf::Vector2f(float(x * 16), float(y * 16)));
        }
        auto layer = addLayer(texture, cells, 0);
        LayerCache cache({layer});

        for (const sf::View& view : {pixelView(), letterboxedView(), pixelView()})
        {
            sf::RenderTexture target;
            ASSERT_TRUE(target.create(targetSize.x, targetSize.y));
            target.setView(view);
            target.clear(sf::Color(10, 20, 30));
            cache.draw(target, RenderManager::cachedPixelBudget);
            // Twice: the second time from the picture made the first time.
            cache.draw(target, RenderManager::cachedPixelBudget);
            sf::Image fromCache = capture(target);

            target.clear(sf::Color(10, 20, 30));
            layer->draw(target);
            layer->draw(target);
            sf::Image direct = capture(target);
            EXPECT_TRUE(samePixels(fromCache, direct)) << differences(fromCache, direct);
            EXPECT_EQ(cache.isCached(), c.cached);
            EXPECT_EQ(cache.isOpaque(), c.opaque);
            // The view is the caller's again.
            EXPECT_EQ(target.getView().getSize(), view.getSize());
            EXPECT_EQ(target.getView().getViewport(), view.getViewport());
        }
        TearDown();
    }
}

TEST_F(BatchedDrawingTest, ACachedLayerMadeAgainInAnotherContextStillShowsIt)
{
    // The window's GL context is a new one each time the window is made
    // again; the layer's picture then has to be drawn again in a context it
    // never drew in before.
    std::vector<sf::Vector2f> cells;
    for (int y = 0; y < 12; ++y)
    {
        for (int x = 0; x < 21; ++x)
            cells.push_back(sf::Vector2f(float(x * 16), float(y * 16)));
    }
    auto layer = addLayer(tileTexture, cells, 0);
    LayerCache cache({layer});

    for (const sf::View& view : {pixelView(), letterboxedView()})
    {
        sf::Context context;
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(targetSize.x, targetSize.y));
        target.setView(view);
        target.clear(sf::Color(10, 20, 30));
        cache.draw(target, RenderManager::cachedPixelBudget);
        sf::Image fromCache = capture(target);

        target.clear(sf::Color(10, 20, 30));
        layer->draw(target);
        sf::Image direct = capture(target);
        EXPECT_TRUE(samePixels(fromCache, direct)) << differences(fromCache, direct);
        EXPECT_TRUE(cache.isOpaque());
    }
}

TEST_F(BatchedDrawingTest, LayersInARowShareOnePictureAndAtTheBottomItIsCopiedOverTheWholeFrame)
{
    sf::Texture seeThrough;
    ASSERT_TRUE(seeThrough.loadFromImage(imageWithAlpha(32, 16, 128, false)));
    sf::Texture holes;
    ASSERT_TRUE(holes.loadFromImage(imageWithAlpha(32, 16, 255, true)));
    // At the bottom: an opaque layer, empty layers, see-through and holed
    // layers over it, which only a picture that starts from the frame's
    // black can hold exactly. Then a sprite, and over it a second run of
    // layers that is opaque, then bullets.
    addLayer(tileTexture, everyCell(), 0);
    for (int i = 0; i < 100; ++i)
        addLayer(tileTexture, {}, 1);
    addLayer(seeThrough, everyCell(), 2);
    addLayer(holes, everyCell(), 3);
    addSprite(playerTexture, {20, 20}, 30, 5);
    addLayer(holes, everyCell(), 6);
    addLayer(tileTexture, {{64, 64}, {80, 64}}, 6);
    addLayer(tileTexture, everyCell(), 7);
    for (int i = 0; i < 10; ++i)
        addSprite(bulletTexture, {float(i * 17), float(i * 11)}, float(i * 17), 10);
    RenderManager* renderManager = RenderManager::getInstance();

    for (const sf::View& view : {pixelView(), letterboxedView(), pixelView()})
    {
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(targetSize.x, targetSize.y));
        target.setView(view);
        // Whatever the target held before is covered.
        target.clear(sf::Color::Red);
        unsigned long blitsBefore = renderManager->backgroundBlits();
        renderManager->drawFrame(target);
        sf::Image frame = capture(target);
        sf::Image oneByOne = drawnOneByOne(view, RenderManager::frameBackground);
        EXPECT_TRUE(samePixels(frame, oneByOne)) << differences(frame, oneByOne);
        EXPECT_EQ(renderManager->layerPictures(), 2u);
        EXPECT_EQ(renderManager->backgroundBlits(), blitsBefore + 1);
    }

    // With the bottom layers off, the sprite is the bottom and the second
    // run lies over it.
    for (const auto& object : objects)
        object->active = object->getComponent<SpriteComponent>() || objects.back() == object ||
                         object->getComponent<LayerComponent>()->drawOrder >= 6;
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(targetSize.x, targetSize.y));
    target.setView(pixelView());
    renderManager->drawFrame(target);
    sf::Image frame = capture(target);
    sf::Image oneByOne = drawnOneByOne(pixelView(), RenderManager::frameBackground);
    EXPECT_TRUE(samePixels(frame, oneByOne)) << differences(frame, oneByOne);
}

TEST_F(BatchedDrawingTest, LayersWhosePictureWouldExceedTheirAllowanceAreDrawnTileByTile)
{
    auto layer = addLayer(tileTexture, everyCell(), 0);
    LayerCache cache({layer});
    const std::size_t tooFew = std::size_t(targetSize.x) * targetSize.y - 1;
    for (bool atBottom : {true, false})
    {
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(targetSize.x, targetSize.y));
        target.setView(letterboxedView());
        target.clear(RenderManager::frameBackground);
        if (atBottom)
            cache.fill(target, RenderManager::frameBackground, tooFew);
        else
            cache.draw(target, tooFew);
        sf::Image drawn = capture(target);
        EXPECT_FALSE(cache.isCached());
        EXPECT_EQ(cache.heldPixels(), 0u);
        sf::Image oneByOne = drawnOneByOne(letterboxedView(), RenderManager::frameBackground);
        EXPECT_TRUE(samePixels(drawn, oneByOne)) << differences(drawn, oneByOne);
    }
}
