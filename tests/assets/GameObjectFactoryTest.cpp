/*
 * Checks what the factory's create calls build and where they register it. A test calls one create
 * method, takes the new object back from the object manager's list, then compares its fields, its
 * component classes in order, and the lists of the render, update and physics managers. Those
 * managers are shared singletons, so the expected counts hold only if their lists are empty when a
 * test starts. Lists that must stay empty are checked as well, since a stray registration would
 * get an object drawn, updated or simulated by mistake.
 */
#include "assets/GameObjectFactory.hpp"

#include "gameplay/PlayerController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "gameplay/SpawnerController.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "render/LayerComponent.hpp"
#include "render/RenderManager.hpp"
#include "render/SpriteComponent.hpp"
#include "support/LogCapture.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace
{

// The sprite has no texture: its rectangle alone gives it a size, so no image has to be loaded. It
// is shared so that a test can later check by pointer that a component holds this very sprite.
std::shared_ptr<sf::Sprite> spriteOfSize(int width, int height)
{
    auto sprite = std::make_shared<sf::Sprite>();
    sprite->setTextureRect(sf::IntRect(0, 0, width, height));
    return sprite;
}

// The typeid of the dereferenced pointer names the concrete class rather than the base class. The
// names keep the order of the object's component list, so a comparison fails on a missing, extra
// or reordered component.
std::vector<std::string> componentClasses(const GameObject& object)
{
    std::vector<std::string> classes;
    for (const auto& component : object.components)
        classes.push_back(Debug::className(typeid(*component)));
    return classes;
}

class GameObjectFactoryTest : public ::testing::Test
{
protected:
    // Returns null when nothing was created, so callers assert on the result before they
    // dereference it. With several objects the expectation fails as well, but the last one is
    // still returned.
    std::shared_ptr<GameObject> onlyObject()
    {
        // An ASSERT macro leaves with a plain return and cannot compile in a method that returns a
        // value. EXPECT carries on after a failure, which is why the next line must handle an
        // empty list.
        EXPECT_EQ(objects->objects.size(), 1u);
        return objects->objects.empty() ? nullptr : objects->objects.back();
    }

    GameObjectFactory factory;
    GameObjectManager* objects = GameObjectManager::getInstance();
    RenderManager* render = RenderManager::getInstance();
    UpdateManager* updates = UpdateManager::getInstance();
    PhysicsManager* physics = PhysicsManager::getInstance();
};

} // namespace

// The other tests read these same instances; a factory bound to different ones would register
// objects where no test looks.
TEST_F(GameObjectFactoryTest, IsBoundToTheFourManagers)
{
    EXPECT_EQ(factory.gameObjectManager, objects);
    EXPECT_EQ(factory.physicsManager, physics);
    EXPECT_EQ(factory.renderManager, render);
    EXPECT_EQ(factory.updateManager, updates);
}

TEST_F(GameObjectFactoryTest, APlayerIsAssembledAndRegisteredEverywhere)
{
    auto sprite = spriteOfSize(64, 64);
    // In order: position, size, player index, speed, draw order and sprite. The values differ, so
    // arguments passed on in the wrong order show up below.
    factory.createPlayer(sf::Vector2f(100, 200), sf::Vector2f(64, 64), 1, 500, 2, sprite);

    auto player = onlyObject();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->name, "Player");
    EXPECT_EQ(player->type, 0x06);
    // The player is registered with the managers while still inactive; being in their lists does
    // not mean being in play.
    EXPECT_FALSE(player->active);
    EXPECT_EQ(player->getPosition(), sf::Vector2f(100, 200));
    EXPECT_EQ(player->spawnPosition, sf::Vector2f(100, 200));
    EXPECT_EQ(componentClasses(*player),
              (std::vector<std::string>{"SpriteComponent", "PlayerController", "RigidBodyComponent",
                                        "CircleCollisionComponent", "ScoreComponent"}));

    auto spriteComponent = player->getComponent<SpriteComponent>();
    EXPECT_EQ(spriteComponent->drawOrder, 2);
    EXPECT_EQ(spriteComponent->sprite, sprite);
    // Half of the 64 x 64 rectangle, so the sprite is placed and turned about its centre. The
    // factory sets this on the caller's sprite itself, not on a copy.
    EXPECT_EQ(sprite->getOrigin(), sf::Vector2f(32, 32));
    auto controller = player->getComponent<PlayerController>();
    EXPECT_EQ(controller->playerIndex, 1u);
    EXPECT_EQ(controller->speed, 500);
    EXPECT_EQ(controller->direction, sf::Vector2f(0, 0));
    auto body = player->getComponent<RigidBodyComponent>();
    EXPECT_EQ(body->restitution, 0);
    // The two masses must agree: 1 / 0.25 = 4.
    EXPECT_FLOAT_EQ(body->mass, 0.25f);
    EXPECT_FLOAT_EQ(body->inverseMass, 4);
    auto collider = player->getComponent<CircleCollisionComponent>();
    // The radius is half the size passed in: 64 / 2 = 32.
    EXPECT_EQ(collider->radius, 32);
    EXPECT_FALSE(collider->contactsDisabled);
    // Body and collider refer to each other. The collider's side is a weak pointer, so the pair
    // does not keep itself alive in a cycle.
    EXPECT_EQ(collider->body.lock(), body);
    ASSERT_EQ(body->colliders.size(), 1u);
    EXPECT_EQ(body->colliders[0], collider);
    EXPECT_EQ(player->getComponent<ScoreComponent>()->score, 0);

    // Comparing whole vectors checks the count and the identity at once: one entry, and it is this
    // player.
    EXPECT_EQ(objects->players, (std::vector<std::shared_ptr<GameObject>>{player}));
    ASSERT_EQ(render->drawList.size(), 1u);
    EXPECT_EQ(render->drawList[0], spriteComponent);
    EXPECT_EQ(render->outlineList, (std::vector<std::shared_ptr<RigidBodyComponent>>{body}));
    EXPECT_EQ(updates->objects, (std::vector<std::shared_ptr<GameObject>>{player}));
    EXPECT_EQ(physics->bodies, (std::vector<std::shared_ptr<RigidBodyComponent>>{body}));
}

TEST_F(GameObjectFactoryTest, ABulletStartsParkedAndOffAboveTheLayers)
{
    auto sprite = spriteOfSize(16, 16);
    // The first vector is the bullet's size, which gives the radius 16 / 2 = 8; the second comes
    // back as the pool's bounds.
    factory.createBullet(sf::Vector2f(16, 16), sf::Vector2f(1920, 1080), sprite);

    auto bullet = onlyObject();
    ASSERT_TRUE(bullet);
    EXPECT_EQ(bullet->name, "Bullet");
    EXPECT_EQ(bullet->type, 0x12);
    EXPECT_FALSE(bullet->active);
    EXPECT_EQ(bullet->getPosition(), sf::Vector2f(-200, -200));
    // The physics pass's pool moves it; the object only shows it.
    EXPECT_EQ(componentClasses(*bullet), (std::vector<std::string>{"SpriteComponent"}));
    EXPECT_EQ(bullet->getComponent<SpriteComponent>()->drawOrder, 10);
    const BulletPool& pool = physics->bullets;
    ASSERT_EQ(pool.size(), 1u);
    // The pool keeps one array per property, and index 0 in each of them belongs to this bullet.
    // Its object pointer is raw, so the object manager's shared pointer has to outlive the pool's
    // entry.
    EXPECT_EQ(pool.objects[0], bullet.get());
    EXPECT_EQ(pool.active[0], 0u);
    // The position is held twice, in the object and in the pool, and both must start at the same
    // parked place.
    EXPECT_EQ(sf::Vector2f(pool.x[0], pool.y[0]), sf::Vector2f(-200, -200));
    EXPECT_EQ(pool.radius[0], 8);
    EXPECT_EQ(pool.speed, 1000);
    EXPECT_EQ(pool.inverseMass, 1);
    EXPECT_EQ(pool.bounds, sf::Vector2f(1920, 1080));

    EXPECT_EQ(objects->bullets, (std::vector<std::shared_ptr<GameObject>>{bullet}));
    EXPECT_TRUE(objects->players.empty());
    EXPECT_EQ(render->drawList.size(), 1u);
    EXPECT_TRUE(render->outlineList.empty());
    EXPECT_EQ(updates->objects, (std::vector<std::shared_ptr<GameObject>>{bullet}));
    // Without a rigid body component there is nothing to put in the body list or the outline list.
    EXPECT_TRUE(physics->bodies.empty());
}

TEST_F(GameObjectFactoryTest, ASpawnerHasOnlyItsControllerAndIsNeitherDrawnNorSimulated)
{
    factory.createSpawner(sf::Vector2f(300, 40), sf::Vector2f(0, 1), 90);

    auto spawner = onlyObject();
    ASSERT_TRUE(spawner);
    EXPECT_EQ(spawner->name, "Spawner");
    EXPECT_EQ(spawner->type, 0x22);
    EXPECT_EQ(spawner->getPosition(), sf::Vector2f(300, 40));
    EXPECT_EQ(componentClasses(*spawner), (std::vector<std::string>{"SpawnerController"}));
    auto controller = spawner->getComponent<SpawnerController>();
    EXPECT_EQ(controller->direction, sf::Vector2f(0, 1));
    EXPECT_EQ(controller->speed, 0);
    EXPECT_EQ(controller->fullAngle, 90);

    EXPECT_TRUE(render->drawList.empty());
    EXPECT_TRUE(render->outlineList.empty());
    EXPECT_TRUE(physics->bodies.empty());
    // The controller still has to run each update, so this list gets the spawner while the drawing
    // and physics lists stay empty.
    EXPECT_EQ(updates->objects, (std::vector<std::shared_ptr<GameObject>>{spawner}));
}

TEST_F(GameObjectFactoryTest, ABlockerOfNoSizeStillGetsABodyAndABox)
{
    factory.createBlocker(sf::Vector2f(50, 60), sf::Vector2f(0, 0));

    auto blocker = onlyObject();
    ASSERT_TRUE(blocker);
    EXPECT_EQ(blocker->name, "Blocker");
    EXPECT_EQ(blocker->type, 0x42);
    EXPECT_EQ(componentClasses(*blocker), (std::vector<std::string>{"RigidBodyComponent", "BoxCollisionComponent"}));
    auto body = blocker->getComponent<RigidBodyComponent>();
    // The mass is huge but finite, so its inverse is tiny without being zero: 1 / 1e30 = 1e-30,
    // which a float can still hold. The tolerance on the next line is a millionth of that value.
    EXPECT_EQ(body->mass, 1e30f);
    EXPECT_NEAR(body->inverseMass, 1e-30f, 1e-36f);
    auto box = blocker->getComponent<BoxCollisionComponent>();
    EXPECT_EQ(box->size, sf::Vector2f(0, 0));
    ASSERT_EQ(body->colliders.size(), 1u);
    EXPECT_EQ(body->colliders[0], box);

    EXPECT_TRUE(render->drawList.empty());
    EXPECT_EQ(render->outlineList, (std::vector<std::shared_ptr<RigidBodyComponent>>{body}));
    EXPECT_EQ(updates->objects.size(), 1u);
    EXPECT_EQ(physics->bodies, (std::vector<std::shared_ptr<RigidBodyComponent>>{body}));
}

TEST_F(GameObjectFactoryTest, ALayerIsNamedByItsTypeAndOnlyDrawn)
{
    struct Case
    {
        int type;
        const char* name;
    };
    // 0x302 carries both the 0x100 and the 0x200 bit and is expected to be a background, so the
    // background bit takes precedence.
    const Case cases[] = {{0x102, "Background"}, {0x202, "Foreground"}, {0x302, "Background"}};
    for (const Case& c : cases)
    {
        std::vector<std::shared_ptr<sf::Sprite>> tiles = {spriteOfSize(32, 32), spriteOfSize(32, 32)};
        factory.createLayer(c.type, tiles, 4);

        // Objects pile up over the three rounds, so the newest is the last one; onlyObject would
        // fail from the second round on.
        auto layer = objects->objects.back();
        EXPECT_EQ(layer->name, c.name);
        EXPECT_EQ(layer->type, c.type);
        EXPECT_EQ(componentClasses(*layer), (std::vector<std::string>{"LayerComponent"}));
        auto component = layer->getComponent<LayerComponent>();
        EXPECT_EQ(component->drawOrder, 4);
        EXPECT_EQ(component->tiles, tiles);
        EXPECT_EQ(render->drawList.back()->owner, layer);
    }
    EXPECT_EQ(objects->objects.size(), 3u);
    EXPECT_EQ(render->drawList.size(), 3u);
    EXPECT_TRUE(updates->objects.empty());
    EXPECT_TRUE(physics->bodies.empty());
}

TEST_F(GameObjectFactoryTest, ALayerThatIsNeitherBackgroundNorForegroundIsRefusedWithAWarning)
{
    // The capture must exist before the call, or the warning would be written before anything
    // listens.
    LogCapture log;
    factory.createLayer(0x02, {spriteOfSize(32, 32)}, 0);

    EXPECT_TRUE(objects->objects.empty());
    EXPECT_TRUE(render->drawList.empty());
    EXPECT_EQ(log.count("[WARNING][GameObjectFactory]Can't create layer since it's neither foreground nor background!"),
              1u);
}
