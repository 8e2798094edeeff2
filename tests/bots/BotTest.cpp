// A bot dodges a bullet aimed at it in the real world, where an idle seat
// dies; and it reacts to a new bullet only once its reaction time is over.

#include "bots/Bot.hpp"
#include "bots/BotView.hpp"
#include "core/BotSkill.hpp"
#include "core/SeatInput.hpp"
#include "gameplay/PlayerController.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "physics/PhysicsManager.hpp"
#include "simulation/HeadlessWorld.hpp"
#include "support/FreshManagers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{

const BotSkill skills[] = {BotSkill::Easy, BotSkill::Normal, BotSkill::Hard};

// The shipped level with one player, its spawners silent, and one bullet
// launched from `away` pixels to the player's right, straight at it.
// Whether the player still lives after three seconds, with a bot of the
// skill on its seat or nobody at all.
bool survivesOneBullet(bool withBot, BotSkill skill, float away)
{
    HeadlessWorld world;
    std::string problem;
    EXPECT_TRUE(world.build(std::string(OSTREL_GAME_DIR) + "/assets/", "topdowntest01.tmx", 1, problem)) << problem;
    world.simulation.start(7);
    GameObjectManager& objects = *GameObjectManager::getInstance();
    for (const auto& object : objects.objects)
    {
        if (object->type & ObjectType::Spawner)
            object->active = false;
    }
    GameObject& player = *world.simulation.seat(0)->owner;
    BulletPool& bullets = PhysicsManager::getInstance()->bullets;
    bullets.fire(player.getPosition() + sf::Vector2f(away, 0), {-1, 0});

    Bot bot(0, skill, 11);
    BotView view;
    for (int step = 0; step < 180 && player.active; ++step)
    {
        StepInputs inputs{};
        view.look(objects, bullets);
        if (withBot)
            inputs[0] = bot.decide(view);
        world.simulation.advance(inputs);
    }
    return player.active;
}

TEST(BotTest, DodgesABulletAimedAtItThatKillsAnIdleSeat)
{
    // The bullet is on target: it kills a player who stands still.
    ASSERT_FALSE(survivesOneBullet(false, BotSkill::Off, 400));
    for (BotSkill skill : skills)
    {
        // Each world in fresh registries, as a new process would build it.
        FreshManagers::releaseObjects();
        FreshManagers::resetAll();
        EXPECT_TRUE(survivesOneBullet(true, skill, 400)) << botSkillName(skill);
    }
}

// A bot alone in the middle of an empty floor, standing still.
BotView quietView()
{
    BotView view;
    view.walls.clear();
    view.players[0].alive = true;
    view.players[0].body.position = sf::Vector2f(960, 540);
    view.players[0].body.radius = 32;
    view.players[0].dashReady = true;
    return view;
}

TEST(BotTest, ReactsToANewBulletOnlyAfterItsReactionTime)
{
    // 300, 180 and 100 ms.
    const std::pair<BotSkill, unsigned> reactions[] = {
        {BotSkill::Easy, 18}, {BotSkill::Normal, 11}, {BotSkill::Hard, 6}};
    for (const auto& [skill, reaction] : reactions)
    {
        ASSERT_EQ(Bot::reactionSteps(skill), reaction) << botSkillName(skill);
        Bot bot(0, skill, 3);
        BotView view = quietView();
        SeatInput settled;
        // Long enough for any skill to have settled on standing still.
        for (int step = 0; step < 60; ++step)
            settled = bot.decide(view);
        ASSERT_EQ(settled, SeatInput()) << botSkillName(skill) << " does not stand still on an empty floor";

        // A bullet coming from the right at full speed, 0.7 s from a hit.
        SeenBody bullet;
        bullet.position = view.players[0].body.position + sf::Vector2f(250, 0);
        bullet.velocity = sf::Vector2f(-316, 0);
        bullet.radius = 8;
        unsigned reactedAfter = 0;
        for (unsigned step = 0; step < reaction + 20 && reactedAfter == 0; ++step)
        {
            view.bullets = {bullet};
            bullet.position += bullet.velocity / 60.0f;
            if (bot.decide(view) != settled)
                reactedAfter = step;
        }
        EXPECT_GE(reactedAfter, reaction) << botSkillName(skill) << " saw the bullet early";
        // At most one of its decisions later (Easy decides less often).
        EXPECT_LE(reactedAfter, reaction + 14) << botSkillName(skill) << " never reacted";
    }
}

} // namespace
