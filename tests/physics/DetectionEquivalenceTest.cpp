/*
 * Plays one pseudo-random scene twice, first with the all-pairs reference step and then with
 * PhysicsManager::step, and requires both to give the same result. Each run rebuilds the scene in
 * the shared manager, steps it for 90 frames and turns log lines, contacts and final body states
 * into text. The comparison holds only if both runs start from identical bodies added in the same
 * order.
 */
#include "physics/PhysicsManager.hpp"

#include "gameplay/GameRules.hpp"
#include "gameplay/PlayerController.hpp"
#include "support/AllPairsDetection.hpp"
#include "support/PhysicsScene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace
{
// A busy arena: players scattered among bullets, blockers and a spawner-like
// body without colliders of interest, in mixed order, some players dashing,
// and everything moving so that kills, shoves and wall contacts happen in
// the middle of the walk.
void buildArena()
{
    // The manager is a singleton, so bodies of the previous run would otherwise take part in this
    // one.
    scene::clearBodies();
    unsigned seed = 12345;
    auto next = [&seed](int range) {
        // The fixed seed makes both runs draw the same sequence. Unsigned overflow wraps by
        // definition, and the result comes from the upper 16 bits because the low bits of such a
        // generator repeat quickly. The range must be above zero.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(range));
    };

    int playerCount = 0;
    for (int i = 0; i < 160; ++i)
    {
        sf::Vector2f position(static_cast<float>(100 + next(500)), static_cast<float>(100 + next(500)));
        // Of the ten values, 0 and 1 make a player, 2 to 5 a bullet and 6 to 9 a blocker.
        int kind = next(10);
        if (kind < 2)
        {
            std::string name = "Player" + std::to_string(playerCount++);
            auto body = scene::addPlayer(name, position, 12);
            auto controller = std::make_shared<PlayerController>(body->owner, 0, 500.0f);
            controller->body = body;
            controller->dashing = next(2) == 0;
            // Each component is -1, 0 or 1 and the vector is not normalized, so a diagonal player
            // gets a longer force and velocity, and one that draws (0, 0) starts at rest.
            controller->direction = sf::Vector2f(next(3) - 1.0f, next(3) - 1.0f);
            body->owner->addComponent(controller);
            body->forces.push_back(controller->direction * 400.0f);
            body->velocity = controller->direction * 200.0f;
        }
        else if (kind < 6)
        {
            auto body = scene::addBullet("Bullet" + std::to_string(i), position, 6);
            body->forces.push_back(sf::Vector2f(next(2001) - 1000.0f, next(2001) - 1000.0f));
        }
        else
        {
            scene::addBlocker("Blocker" + std::to_string(i), position,
                              sf::Vector2f(static_cast<float>(10 + next(40)), static_cast<float>(10 + next(40))));
        }
    }
}

struct ArenaRun
{
    std::vector<std::string> reports;
    std::vector<std::string> contacts;
    std::vector<std::string> finalState;
};

std::string describeBody(const RigidBodyComponent& body)
{
    std::ostringstream text;
    // Nine significant digits tell any two different floats apart, so equal text means equal
    // values, with no tolerance.
    text.precision(9);
    text << body.owner->name << " active " << body.owner->active << " at " << body.owner->getPosition().x << ","
         << body.owner->getPosition().y << " v " << body.velocity.x << "," << body.velocity.y << " a "
         << body.acceleration.x << "," << body.acceleration.y << " impulses";
    // An inactive body keeps its pending impulses, so they belong to the state that must match.
    for (const auto& impulse : body.impulses)
        text << " " << impulse.x << "," << impulse.y;
    return text.str();
}

ArenaRun runArena(const std::function<void(PhysicsManager&, float)>& step)
{
    ArenaRun run;
    LogCapture log;
    buildArena();
    PhysicsManager& physics = *PhysicsManager::getInstance();
    GameRules::registerWith(physics);
    for (int frame = 0; frame < 90; ++frame)
    {
        step(physics, 1.0f / 60);
        for (const auto& contact : physics.contacts)
        {
            std::ostringstream text;
            text.precision(9);
            text << frame << ": " << contact.bodyA->owner->name << " / " << contact.bodyB->owner->name << " "
                 << contact.penetration << " " << contact.normal.x << "," << contact.normal.y;
            // Contacts hold raw pointers to bodies that the next run clears, so they are stored as
            // text. The frame number makes a contact found a frame late count as a difference.
            run.contacts.push_back(text.str());
        }
    }
    run.reports = scene::logged(log).linesOf("RigidBodyComponent");
    for (const auto& body : physics.bodies)
        run.finalState.push_back(describeBody(*body));
    return run;
}

TEST(DetectionEquivalenceTest, MatchesThePlainAllPairsWalkReportForReport)
{
    ArenaRun reference = runArena(stepAllPairs);
    ArenaRun pass = runArena([](PhysicsManager& physics, float deltaTime) { physics.step(deltaTime); });

    // The scene must really exercise the rules, or the comparison says little.
    ASSERT_GT(reference.contacts.size(), 20u);
    // ASSERT ends the test here, since two nearly empty lists would match without proving
    // anything.
    ASSERT_GT(reference.reports.size(), 20u);
    int deadPlayers = 0;
    for (const auto& body : PhysicsManager::getInstance()->bodies)
    {
        // These are the bodies of the second run, which the manager still holds. The final states
        // include the active flag, so a match below extends the count to the reference run.
        if ((body->owner->type & ObjectType::Player) && !body->owner->active)
            ++deadPlayers;
    }
    EXPECT_GT(deadPlayers, 0);

    // Comparing whole vectors checks the order of the entries too, so the same reports in another
    // sequence fail.
    EXPECT_EQ(pass.reports, reference.reports);
    EXPECT_EQ(pass.contacts, reference.contacts);
    EXPECT_EQ(pass.finalState, reference.finalState);
}
} // namespace
