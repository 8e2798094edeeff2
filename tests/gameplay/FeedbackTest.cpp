// What a player sees and hears when something happens: the sound each event
// of a step asks for, and the particles it leaves, once the step is over.
#include "audio/SoundManager.hpp"
#include "gameplay/GameRules.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/SpawnerController.hpp"
#include "gameplay/WorldEffects.hpp"
#include "input/InputManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "render/ParticleComponent.hpp"
#include "render/SpriteComponent.hpp"
#include "support/PhysicsScene.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
unsigned requests(SoundEffect effect)
{
    return SoundManager::getInstance()->requested[static_cast<std::size_t>(effect)];
}

class FeedbackTest : public testing::Test
{
protected:
    void SetUp() override
    {
        auto effects = std::make_shared<GameObject>(ParticleComponent::effectsObjectName, ObjectType::Play);
        particles = std::make_shared<ParticleComponent>(11, effects, nullptr);
        effects->addComponent(particles);
        GameObjectManager::getInstance()->addObject(effects);
        attachEffects();
        GameRules::registerWith(*PhysicsManager::getInstance());
    }

    // A player whose sprite is centred on the object plus (16, 16), as the
    // factory builds one from a 32 x 32 picture.
    std::shared_ptr<PlayerController> addPlayer(const std::string& name, unsigned index, sf::Vector2f position)
    {
        auto body = scene::addPlayer(name, position, 16);
        auto sprite = std::make_shared<SpriteComponent>(2, body->owner);
        // The size comes from the texture rectangle; no picture is needed.
        auto picture = std::make_shared<sf::Sprite>();
        picture->setTextureRect(sf::IntRect(0, 0, 32, 32));
        sprite->setSprite(picture);
        auto controller = std::make_shared<PlayerController>(body->owner, index, 500.0f);
        body->owner->addComponent(sprite);
        body->owner->addComponent(controller);
        GameObjectManager::getInstance()->addObject(body->owner);
        EXPECT_TRUE(controller->init());
        sprite->update(0);
        attachEffects();
        return controller;
    }

    void attachEffects()
    {
        effects.attach(*GameObjectManager::getInstance(), *SoundManager::getInstance(), *InputManager::getInstance());
    }

    void playInput(PlayerController& player, int bits)
    {
        SeatInput input;
        input.bits = static_cast<std::uint8_t>(bits);
        player.applyInput(input);
    }

    // What the game does once a step is over: shows the step's events.
    void showEvents()
    {
        effects.play(GameObjectManager::getInstance()->events);
        GameObjectManager::getInstance()->events.clear();
    }

    // One step's worth of the object's updates after the physics step, and
    // its events shown.
    void step(const std::shared_ptr<GameObject>& object)
    {
        PhysicsManager::getInstance()->step(1.0f / 60);
        for (const auto& component : object->components)
            component->update(1.0f / 60);
        showEvents();
    }

    WorldEffects effects;

    std::shared_ptr<ParticleComponent> particles;
};

TEST_F(FeedbackTest, ADashIsHeardOnceAndLeavesATrailAlongItsWayWhileARefusedDashDoesNothing)
{
    auto player = addPlayer("Player", 0, {100, 100});

    playInput(*player, PlayerInput::Right | PlayerInput::Dash);
    EXPECT_EQ(requests(SoundEffect::Dash), 0u) << "nothing shows before the step is over";
    showEvents();
    EXPECT_EQ(requests(SoundEffect::Dash), 1u);
    const std::size_t puff = particles->particles.size();
    EXPECT_GT(puff, 0u);

    // The trail lies between where the dash began and where the player is.
    while (player->dashing)
        step(player->owner);
    ASSERT_GT(particles->particles.size(), puff);
    const float endX = player->owner->getPosition().x + 16;
    for (std::size_t i = puff; i < particles->particles.size(); ++i)
    {
        const Particle& trail = particles->particles[i];
        EXPECT_GE(trail.position.x, 116 - 1) << i;
        EXPECT_LE(trail.position.x, endX + 1) << i;
        EXPECT_NEAR(trail.position.y, 116, 1) << i;
    }
    EXPECT_GT(endX, 300) << "the dash should have carried the player far";

    // Still cooling down: no sound, no trail.
    const std::size_t before = particles->particles.size();
    playInput(*player, PlayerInput::Right | PlayerInput::Dash);
    step(player->owner);
    EXPECT_EQ(requests(SoundEffect::Dash), 1u);
    EXPECT_EQ(particles->particles.size(), before);
}

TEST_F(FeedbackTest, APlayerHitByTwoBulletsInOneStepDiesOnceWithOneBurst)
{
    auto player = addPlayer("Player", 0, {100, 100});
    scene::addBullet("Bullet", {110, 100});
    scene::addBullet("Bullet", {100, 110});

    PhysicsManager::getInstance()->step(1.0f / 60);
    showEvents();

    EXPECT_FALSE(player->owner->active);
    EXPECT_EQ(requests(SoundEffect::Hit), 1u);
    // A flash and the sparks, all from the player's centre.
    ASSERT_GT(particles->particles.size(), 20u);
    for (const Particle& spark : particles->particles)
        EXPECT_EQ(spark.position, sf::Vector2f(116, 116));
}

TEST_F(FeedbackTest, AShoveFlashesOnThePlayerItShovesAndFollowsItAway)
{
    auto dasher = addPlayer("Player", 0, {100, 100});
    // Close enough for the players' overlap test (the squared radii summed).
    auto standing = addPlayer("Player", 1, {115, 100});
    playInput(*dasher, PlayerInput::Right | PlayerInput::Dash);
    showEvents();
    particles->clear();

    PhysicsManager::getInstance()->step(1.0f / 60);
    showEvents();

    EXPECT_EQ(requests(SoundEffect::Shove), 1u);
    const auto& shovedSprite = standing->owner->getComponent<SpriteComponent>()->sprite;
    std::size_t anchored = 0;
    for (const Particle& particle : particles->particles)
    {
        if (particle.anchor)
        {
            EXPECT_EQ(particle.anchor, shovedSprite.get());
            ++anchored;
        }
    }
    EXPECT_EQ(anchored, 1u);
}

TEST_F(FeedbackTest, AVolleyOfFourBulletsIsOneShotAndOneMuzzleFlash)
{
    for (int i = 0; i < 4; ++i)
    {
        auto bullet = std::make_shared<GameObject>("Bullet", scene::bulletType, sf::Vector2f(-200, -200));
        GameObjectManager::getInstance()->addObject(bullet);
        PhysicsManager::getInstance()->bullets.add(*bullet, 8);
    }
    auto spawnerObject = std::make_shared<GameObject>("Spawner", ObjectType::Play | ObjectType::Spawner,
                                                      sf::Vector2f(500, 40));
    auto spawner = std::make_shared<SpawnerController>(0.0f, spawnerObject, sf::Vector2f(0, 1), 90.0f);
    spawnerObject->addComponent(spawner);
    GameObjectManager::getInstance()->addObject(spawnerObject);
    ASSERT_TRUE(spawner->init());
    spawner->pattern = SpawnerPattern::Multispiral;
    spawner->fireTimer = spawner->fireInterval;

    spawner->update(0.0f);
    showEvents();

    EXPECT_EQ(requests(SoundEffect::Shot), 1u);
    ASSERT_FALSE(particles->particles.empty());
    // Bullets without a sprite leave from the spawner's own position.
    EXPECT_EQ(particles->particles.front().position, sf::Vector2f(500, 40));
}

TEST(ParticleComponentTest, ParticlesSlowAndFadeTheSameAtAnyRateAndRetireAtTheEndOfTheirLife)
{
    struct Rate
    {
        int updates;
        float deltaTime;
    };
    std::vector<sf::Vector2f> ends;
    for (const Rate& rate : {Rate{60, 1.0f / 60}, Rate{144, 1.0f / 144}, Rate{30, 1.0f / 30}})
    {
        ParticleComponent particles(11, nullptr, nullptr);
        Particle spark;
        spark.velocity = sf::Vector2f(300, 0);
        spark.drag = 0.2f;
        spark.life = 2;
        particles.emit(spark);
        for (int i = 0; i < rate.updates; ++i)
            particles.update(rate.deltaTime);
        ASSERT_EQ(particles.particles.size(), 1u);
        EXPECT_NEAR(particles.particles[0].velocity.x, 300 * 0.2f, 0.5f) << rate.updates;
        ends.push_back(particles.particles[0].position);

        // One more than the rest of the life, whatever the sums round to.
        for (int i = 0; i <= rate.updates; ++i)
            particles.update(rate.deltaTime);
        EXPECT_TRUE(particles.particles.empty()) << rate.updates;
    }
    // Stepping the motion sums slightly differently at each rate: within a few pixels.
    EXPECT_NEAR(ends[0].x, ends[1].x, 6);
    EXPECT_NEAR(ends[0].x, ends[2].x, 6);
}

TEST(ParticleComponentTest, AFullPoolDropsNewParticlesInsteadOfGrowing)
{
    ParticleComponent particles(11, nullptr, nullptr);
    particles.burst({0, 0}, sf::Color::White, static_cast<unsigned>(ParticleComponent::capacity) + 50, 100, 8, 1);
    EXPECT_EQ(particles.particles.size(), ParticleComponent::capacity);
    EXPECT_EQ(particles.particles.capacity(), ParticleComponent::capacity);
}

} // namespace
