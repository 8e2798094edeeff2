/*
 * Checks collider outlines by reading pixels back from a real window. The fixture wires a Game by
 * hand to the shared render and physics managers, without calling its init. One test draws a
 * single body's outlines directly; the other goes through the whole render pass, comparing the
 * same areas with outlines off and then on.
 */
#include "physics/ColliderOutline.hpp"

#include "app/Game.hpp"
#include "app/GuiContext.hpp"
#include "gui/Gui.hpp"
#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "render/RenderManager.hpp"
#include "support/DisplayTest.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace
{

constexpr unsigned windowWidth = 200;
constexpr unsigned windowHeight = 100;

class ColliderOutlineTest : public DisplayTest
{
protected:
    void SetUp() override
    {
        // The window comes first because the GUI takes it as its target at the end.
        game.window.create(sf::VideoMode(windowWidth, windowHeight, 32), "Outlines", sf::Style::None);
        game.renderManager = RenderManager::getInstance();
        game.physicsManager = PhysicsManager::getInstance();
        game.gui = &getGuiContext();
        game.gui->window = &game.window;
        game.gui->gui = std::make_shared<gui::Gui>();
        game.gui->gui->setTarget(game.window);
    }

    // A wall of 30 x 30 at `position`, outlined from the render manager's list.
    std::shared_ptr<RigidBodyComponent> addBlocker(sf::Vector2f position, bool active)
    {
        auto object = std::make_shared<GameObject>("Blocker", ObjectType::Play | ObjectType::Blocker, position);
        object->active = active;
        auto body = std::make_shared<RigidBodyComponent>(object, 0.0f, 1e30f);
        auto box = std::make_shared<BoxCollisionComponent>(false, 30.0f, 30.0f, object, body);
        body->colliders.push_back(box);
        box->setPosition(position);
        game.renderManager->outlineList.push_back(body);
        return body;
    }

    // Copies the window's pixels through a texture of the same size, so image coordinates are
    // window coordinates.
    sf::Image screen()
    {
        sf::Texture texture;
        EXPECT_TRUE(texture.create(windowWidth, windowHeight));
        texture.update(game.window);
        return texture.copyToImage();
    }

    Game game;
};

// The area must lie inside the image, since getPixel does not check its coordinates. The right and
// bottom edges are exclusive.
bool hasColourOtherThanBlack(const sf::Image& image, sf::IntRect area)
{
    for (int y = area.top; y < area.top + area.height; ++y)
    {
        for (int x = area.left; x < area.left + area.width; ++x)
        {
            if (image.getPixel(unsigned(x), unsigned(y)) != sf::Color::Black)
                return true;
        }
    }
    return false;
}

} // namespace

TEST_F(ColliderOutlineTest, DrawsTheBoxAndCircleShapesOfABody)
{
    auto object = std::make_shared<GameObject>("Player", ObjectType::Play | ObjectType::Player, sf::Vector2f(20, 20));
    auto body = std::make_shared<RigidBodyComponent>(object, 0.0f, 0.25f);
    auto box = std::make_shared<BoxCollisionComponent>(false, 30.0f, 30.0f, object, body);
    auto circle = std::make_shared<CircleCollisionComponent>(false, 15.0f, object, body);
    body->colliders = {box, circle};
    box->setPosition(sf::Vector2f(20, 20));
    circle->setPosition(sf::Vector2f(120, 20));

    game.window.clear(sf::Color::Black);
    drawColliderOutlines(game.window, *body);
    sf::Image picture = screen();

    // Both outlines, and their insides left transparent.
    sf::Color outline = box->shape.getOutlineColor();
    // Positions are top left corners, so x = 19 is just outside the box's left edge at 20, and
    // (35, 35) is its middle. The circle of radius 15 likewise has its leftmost point at (120, 35)
    // and its centre at (135, 35).
    EXPECT_EQ(picture.getPixel(19, 35), outline);
    EXPECT_EQ(picture.getPixel(35, 35), sf::Color::Black);
    EXPECT_EQ(picture.getPixel(119, 35), circle->shape.getOutlineColor());
    EXPECT_EQ(picture.getPixel(135, 35), sf::Color::Black);
}

TEST_F(ColliderOutlineTest, TheRenderPassOutlinesOnlyActiveBodiesAndBulletsAndOnlyWhenSwitchedOn)
{
    addBlocker(sf::Vector2f(20, 20), true);
    addBlocker(sf::Vector2f(120, 20), false);
    // Two bullets of the pool, the second off; their objects are not drawn.
    GameObject flying("Bullet", ObjectType::Play | ObjectType::Bullet);
    GameObject parked("Bullet", ObjectType::Play | ObjectType::Bullet);
    BulletPool& bullets = PhysicsManager::getInstance()->bullets;
    bullets.add(flying, 8);
    bullets.add(parked, 8);
    bullets.fire({20, 65}, {1, 0});
    // The unfired bullet is moved to where the fourth area looks; elsewhere, an outline wrongly
    // drawn for it would go unnoticed.
    bullets.x[1] = 120;
    bullets.y[1] = 65;
    // Areas and expectations pair up by index. Each blocker area leaves five pixels around its
    // box: a box from 20 to 50 is searched from 15 to 55.
    const sf::IntRect areas[] = {{15, 15, 40, 40}, {115, 15, 40, 40}, {15, 60, 26, 26}, {115, 60, 26, 26}};
    const bool outlined[] = {true, false, true, false};

    // This pass relies on drawColliders still being off. Finding all four areas black shows that
    // colour found there later comes from switching it on.
    game.render();
    sf::Image switchedOff = screen();
    for (const sf::IntRect& area : areas)
        EXPECT_FALSE(hasColourOtherThanBlack(switchedOff, area)) << area.left;

    game.renderManager->drawColliders = true;
    game.render();
    sf::Image switchedOn = screen();
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(hasColourOtherThanBlack(switchedOn, areas[i]), outlined[i]) << areas[i].left;
}
