#pragma once

#include "physics/BulletPool.hpp"
#include "physics/Circle.hpp"
#include "physics/CollisionData.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class BoxCollisionComponent;
class ContactListener;
class RigidBodyComponent;
class StateReader;
class StateWriter;

// The physics pass: finds overlapping colliders, reports them, separates
// contacting bodies and integrates forces into motion.
class PhysicsManager
{
public:
    static PhysicsManager* getInstance();
    // Forgets everything it holds, back to the state it was made in.
    void clear();
    // A new game: no contact of the last one goes on.
    void forgetContacts();
    // The contacts in flight, by the places of their bodies, for a snapshot
    // of the world; false when what is read names no body of this pass.
    void save(StateWriter& out) const;
    bool load(StateReader& in);

    // One step of deltaTime seconds: detect and report, resolve, integrate.
    void step(float deltaTime);
    // Tests every pair (i < j) of active bodies that contains a player, then
    // reports what it found.
    void detectCollisions();
    // What a walk over the pairs starts with: a new step for telling a
    // contact that starts from one that goes on, and nothing found yet.
    void beginDetection();
    // Hands what the walk found to the listener in the walk's order (the
    // bullets of the pool first), and
    // keeps the contacts the step separates; a contact that starts is noted
    // as an event for the log. A report may switch bodies off, and what follows it is read as
    // if each report had come as its pair was tested: a body switched off
    // before its turn as bodyA has none of that turn reported, and a pair
    // whose bodyB is switched off before the pair comes is not reported.
    void reportContacts();
    // Separates the contacts in order, leaving alone those already moving apart.
    void resolveCollisions();
    // Forces and impulses into velocity, velocity into position, for active
    // bodies and the pool's bullets. A player moves in pieces shorter than half its radius and is
    // pushed out of every blocker after each, so no speed carries its centre
    // into a blocker; a player found outside the arena is reported once
    // every body has moved.
    void integrate(float deltaTime);
    // The same for the bodies of those places that are active.
    void integrateActive(const std::vector<std::size_t>& candidates, float deltaTime);
    // The tests of one pair: bodyA's owner has been found active; bodyB's
    // active flag is read here. Keeps every overlap for reportContacts.
    void detectPair(const std::shared_ptr<RigidBodyComponent>& bodyA,
                    const std::shared_ptr<RigidBodyComponent>& bodyB);

    // In the order the factory added them; never reordered.
    std::vector<std::shared_ptr<RigidBodyComponent>> bodies;
    // The spawners' bullets. They are made before any map, so the walk over
    // the pairs meets them before every body: their hits are reported first.
    BulletPool bullets;
    // The contacts of the latest step that are separated: players against
    // players and blockers.
    std::vector<CollisionData> contacts;
    // The game's rules; none leaves the step to move bodies alone.
    ContactListener* contactListener = nullptr;
    // Owned by the frame loop: real time not yet simulated, taken out in
    // whole steps of the game's fixed step.
    float accumulator = 0;
    // What the screen shows: a player whose centre leaves it is out.
    sf::FloatRect arena;

private:
    PhysicsManager();

    using BodyPair = std::pair<const RigidBodyComponent*, const RigidBodyComponent*>;

    struct FoundContact
    {
        CollisionData contact;
        // Whether the step separates the pair (a bullet never pushes a player).
        bool separates = false;
    };

    // Moves a player by d among the blockers, then notes it if it is off the
    // arena.
    void movePlayer(RigidBodyComponent& body, sf::Vector2f d,
                    const std::vector<const BoxCollisionComponent*>& blockers);
    // Pushes the body's circles out of every blocker they overlap, each just
    // touching it; false when that cannot be done without putting a centre
    // into a blocker (a gap narrower than the player).
    bool pushOutOfBlockers(RigidBodyComponent& body, const std::vector<const BoxCollisionComponent*>& blockers);

    // The circle of a body of that kind alone (no other kind bit) with one
    // circle collider and a mass: what the walk's quick test of bullets
    // against players takes.
    static std::optional<Circle> plainCircleOf(const RigidBodyComponent& body, int kind);

    // Kept from one walk to the next, so that a step allocates nothing: the
    // active bodies and players by their places, and each player's circle.
    std::vector<std::size_t> activeBodies;
    std::vector<std::size_t> activePlayers;
    std::vector<std::optional<Circle>> playerCircles;
    std::vector<RigidBodyComponent*> moving;
    std::vector<const BoxCollisionComponent*> blockers;

    // The pairs found overlapping lately, with the walk that last found
    // them. Two players pushing at each other touch on one step and not on
    // the next: a contact goes on until the pair has been apart a while.
    std::map<BodyPair, std::uint64_t> lastTouched;
    std::uint64_t walks = 0;
    // What the walk in progress has found, in its order.
    std::vector<FoundContact> found;
    // The circles of the active players the pool's bullets are tested
    // against, with their bodies, and the hits found.
    std::vector<Circle> targets;
    std::vector<RigidBodyComponent*> targetBodies;
    std::vector<BulletPool::Hit> bulletHits;
    // The players off the arena in the step in progress.
    std::vector<RigidBodyComponent*> leftArena;
};
