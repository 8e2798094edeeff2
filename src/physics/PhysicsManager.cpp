#include "physics/PhysicsManager.hpp"

#include "core/DesignSize.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "objects/StateReader.hpp"
#include "objects/StateWriter.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/Circle.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/CollisionComponent.hpp"
#include "physics/ContactListener.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "physics/VectorMath.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <unordered_map>

namespace
{
constexpr int kindMask = ObjectType::Player | ObjectType::Bullet | ObjectType::Blocker;
constexpr float damping = 0.95f;
constexpr float penetrationSlop = 0.01f;
constexpr float correctionFraction = 0.2f;
// A player moves at most this part of its radius before it is pushed out of
// the blockers again: its centre then never gets past a face it touches.
constexpr float sweepPieceOfRadius = 0.5f;
// Far more than any dash and shove together need; only a broken number
// would come near.
constexpr int mostSweepPieces = 256;
// Pushes out of one blocker may push into another; a few rounds settle a
// corner.
constexpr int pushOutRounds = 4;
// A pair apart for more steps than this and touching again starts a new
// contact (a sixth of a second).
constexpr std::uint64_t contactGapSteps = 10;

struct Overlap
{
    bool hit = false;
    float penetration = 0;
    sf::Vector2f normal;
};

// Compares the sum of the squared radii on purpose: players overlap by a good
// part of their radius before they push each other.
Overlap circleAgainstCircle(const Circle& a, const Circle& b)
{
    Overlap overlap;
    float dx = b.center.x - a.center.x;
    float dy = b.center.y - a.center.y;
    float q = dx * dx + dy * dy;
    if (!(a.radius * a.radius + b.radius * b.radius > q))
        return overlap;
    overlap.hit = true;
    overlap.normal = normalize(a.center - b.center);
    overlap.penetration = a.radius + b.radius - std::sqrt(q);
    return overlap;
}

// A centre that one fast step carried into the box leaves through the
// nearest face, so a thin wall pushes the player back to the side it came
// from (equal distances prefer left, right, top, bottom in this order).
Overlap centreInsideBox(const Circle& circle, float left, float top, const sf::Vector2f& size)
{
    const struct
    {
        float distance;
        sf::Vector2f normal;
    } faces[] = {
        {circle.center.x - left, {-1, 0}},
        {left + size.x - circle.center.x, {1, 0}},
        {circle.center.y - top, {0, -1}},
        {top + size.y - circle.center.y, {0, 1}},
    };
    Overlap overlap;
    overlap.hit = true;
    float nearest = faces[0].distance;
    overlap.normal = faces[0].normal;
    for (const auto& face : faces)
    {
        if (face.distance < nearest)
        {
            nearest = face.distance;
            overlap.normal = face.normal;
        }
    }
    overlap.penetration = circle.radius + nearest;
    return overlap;
}

// The normal points from the box towards the circle along one axis.
Overlap circleAgainstBox(const Circle& circle, const BoxCollisionComponent& box)
{
    Overlap overlap;
    float left = box.position.x;
    float top = box.position.y;
    sf::Vector2f closest;
    closest.x = left > circle.center.x ? left : std::min(left + box.size.x, circle.center.x);
    closest.y = top > circle.center.y ? top : std::min(top + box.size.y, circle.center.y);

    sf::Vector2f d = circle.center - closest;
    if (d.x == 0 && d.y == 0)
        return centreInsideBox(circle, left, top, box.size);
    float q = d.x * d.x + d.y * d.y;
    if (!(circle.radius * circle.radius > q))
        return overlap;
    overlap.hit = true;
    if (d.y * d.y > d.x * d.x)
        overlap.normal = d.y > 0 ? sf::Vector2f(0, 1) : sf::Vector2f(0, -1);
    else
        overlap.normal = d.x > 0 ? sf::Vector2f(1, 0) : sf::Vector2f(-1, 0);
    overlap.penetration = circle.radius - std::sqrt(q);
    return overlap;
}

// A bullet kills exactly when the two drawn discs overlap: their centres are
// closer than the sum of the radii.
Overlap circlesTouch(const Circle& a, const Circle& b)
{
    Overlap overlap;
    float dx = b.center.x - a.center.x;
    float dy = b.center.y - a.center.y;
    float reach = a.radius + b.radius;
    overlap.hit = reach * reach > dx * dx + dy * dy;
    return overlap;
}

// How far the circle reaches into the box and the way straight out of it:
// from the nearest point of the box towards the centre, or for a centre in
// the box, out through the nearest face.
Overlap circleInBox(const Circle& circle, const BoxCollisionComponent& box)
{
    const float left = box.position.x;
    const float top = box.position.y;
    const sf::Vector2f closest(std::min(std::max(circle.center.x, left), left + box.size.x),
                               std::min(std::max(circle.center.y, top), top + box.size.y));
    const sf::Vector2f d = circle.center - closest;
    const float q = d.x * d.x + d.y * d.y;
    if (q == 0)
        return centreInsideBox(circle, left, top, box.size);
    Overlap overlap;
    overlap.hit = circle.radius * circle.radius > q;
    const float distance = std::sqrt(q);
    overlap.normal = d / distance;
    overlap.penetration = circle.radius - distance;
    return overlap;
}

bool centreInside(const Circle& circle, const BoxCollisionComponent& box)
{
    return circle.center.x > box.position.x && circle.center.x < box.position.x + box.size.x &&
           circle.center.y > box.position.y && circle.center.y < box.position.y + box.size.y;
}

// What a pair of bodies tests, decided by their kinds alone.
struct PairTest
{
    enum class Shapes
    {
        None,
        Circles,
        CircleAndBox,
    };
    Shapes shapes = Shapes::None;
    // For two circles.
    Overlap (*circles)(const Circle&, const Circle&) = nullptr;
    bool recordContact = true;
    // For a circle and a box: the box is body A's, the circle body B's.
    bool boxIsA = false;
};

PairTest pairTestOf(int typeA, int typeB)
{
    constexpr int playerAndBullet = ObjectType::Player | ObjectType::Bullet;
    PairTest test;
    if (((typeA | typeB) & playerAndBullet) == playerAndBullet)
    {
        // A bullet never pushes a player: report only.
        test.shapes = PairTest::Shapes::Circles;
        test.circles = circlesTouch;
        test.recordContact = false;
    }
    else if (typeA & typeB & ObjectType::Player)
    {
        test.shapes = PairTest::Shapes::Circles;
        test.circles = circleAgainstCircle;
    }
    else if ((typeB & ObjectType::Blocker) && (typeA & ObjectType::Player))
    {
        test.shapes = PairTest::Shapes::CircleAndBox;
    }
    else if ((typeA & ObjectType::Blocker) && (typeB & ObjectType::Player))
    {
        test.shapes = PairTest::Shapes::CircleAndBox;
        test.boxIsA = true;
    }
    // Anything else, as bullets against blockers (they pass through) and
    // spawners, tests nothing.
    return test;
}

// A circle collider's position is the top-left corner of its bounds, as the
// object's position is of its sprite, so the circle lies on what is drawn.
Circle circleOf(const CircleCollisionComponent& collider)
{
    return Circle{collider.position + sf::Vector2f(collider.radius, collider.radius), collider.radius};
}

void moveBody(RigidBodyComponent& body, const sf::Vector2f& d)
{
    body.owner->move(d);
    for (const auto& collider : body.colliders)
        collider->move(d);
}

float dot(const sf::Vector2f& a, const sf::Vector2f& b)
{
    return a.x * b.x + a.y * b.y;
}
} // namespace

PhysicsManager::PhysicsManager() : arena(0, 0, static_cast<float>(designWidth), static_cast<float>(designHeight))
{
}

PhysicsManager* PhysicsManager::getInstance()
{
    static PhysicsManager instance;
    return &instance;
}

void PhysicsManager::clear()
{
    *this = PhysicsManager();
}

void PhysicsManager::forgetContacts()
{
    lastTouched.clear();
    walks = 0;
}

void PhysicsManager::save(StateWriter& out) const
{
    // By places, in their order: the map's own order is the bodies'
    // addresses, which differ from run to run. One look along the bodies
    // finds the places of the few that touch.
    std::unordered_map<const RigidBodyComponent*, std::uint32_t> places;
    for (const auto& [pair, walk] : lastTouched)
    {
        places.emplace(pair.first, StateWriter::noObject);
        places.emplace(pair.second, StateWriter::noObject);
    }
    for (std::size_t i = 0; i < bodies.size() && !places.empty(); ++i)
    {
        if (auto place = places.find(bodies[i].get()); place != places.end())
            place->second = static_cast<std::uint32_t>(i);
    }
    auto placeOf = [&places](const RigidBodyComponent* body) { return places.at(body); };
    std::vector<std::array<std::uint64_t, 3>> touched;
    for (const auto& [pair, walk] : lastTouched)
        touched.push_back({placeOf(pair.first), placeOf(pair.second), walk});
    std::sort(touched.begin(), touched.end());
    out.write(walks);
    out.write(static_cast<std::uint32_t>(touched.size()));
    for (const auto& [first, second, walk] : touched)
    {
        out.write(static_cast<std::uint32_t>(first));
        out.write(static_cast<std::uint32_t>(second));
        out.write(walk);
    }
    bullets.save(out);
}

bool PhysicsManager::load(StateReader& in)
{
    lastTouched.clear();
    in.read(walks);
    std::uint32_t count = 0;
    in.read(count);
    for (std::uint32_t i = 0; i < count && !in.failed(); ++i)
    {
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        std::uint64_t walk = 0;
        in.read(first);
        in.read(second);
        in.read(walk);
        if (first >= bodies.size() || second >= bodies.size())
            in.fail();
        else
            lastTouched[BodyPair(bodies[first].get(), bodies[second].get())] = walk;
    }
    return bullets.load(in) && !in.failed();
}

void PhysicsManager::step(float deltaTime)
{
    contacts.clear();
    detectCollisions();
    resolveCollisions();
    // Nothing switches a body on during a step: the bodies active as the
    // walk began are all that may move.
    integrateActive(activeBodies, deltaTime);
    bullets.integrate(deltaTime, damping);
}

void PhysicsManager::beginDetection()
{
    found.clear();
    bulletHits.clear();
    ++walks;
    for (auto pair = lastTouched.begin(); pair != lastTouched.end();)
        pair = walks - pair->second > contactGapSteps ? lastTouched.erase(pair) : std::next(pair);
}

void PhysicsManager::detectCollisions()
{
    beginDetection();
    // Only a pair with a player can test anything, so a body that is not a
    // player only meets the players after it. The walk is still the full
    // i < j order, which is the order of the reports.
    activeBodies.clear();
    activePlayers.clear();
    playerCircles.clear();
    for (std::size_t i = 0; i < bodies.size(); ++i)
    {
        const GameObject& owner = *bodies[i]->owner;
        if (!owner.active)
            continue;
        activeBodies.push_back(i);
        if (owner.type & ObjectType::Player)
        {
            activePlayers.push_back(i);
            playerCircles.push_back(plainCircleOf(*bodies[i], ObjectType::Player));
        }
    }
    if (activePlayers.empty())
        return;

    targets.clear();
    targetBodies.clear();
    for (std::size_t player : activePlayers)
    {
        for (const auto& collider : bodies[player]->colliders)
        {
            const CircleCollisionComponent* circle = collider->asCircle();
            if (!circle || circle->contactsDisabled)
                continue;
            targets.push_back(circleOf(*circle));
            targetBodies.push_back(bodies[player].get());
        }
    }
    bullets.findHits(targets, bulletHits);

    for (std::size_t a = 0; a < activeBodies.size(); ++a)
    {
        const auto& bodyA = bodies[activeBodies[a]];
        if (!bodyA->owner->active)
            continue;
        if (bodyA->owner->type & ObjectType::Player)
        {
            for (std::size_t b = a + 1; b < activeBodies.size(); ++b)
                detectPair(bodyA, bodies[activeBodies[b]]);
            continue;
        }
        // Most bodies are bullets far from every player: a pair of plain
        // circles that do not touch has nothing to report, and only the
        // others take the whole test. Nothing moves during the walk, so
        // the circles stay where they were found.
        const std::optional<Circle> bullet = plainCircleOf(*bodyA, ObjectType::Bullet);
        auto firstLater = std::upper_bound(activePlayers.begin(), activePlayers.end(), activeBodies[a]);
        for (auto player = firstLater; player != activePlayers.end(); ++player)
        {
            const std::optional<Circle>& playerCircle = playerCircles[player - activePlayers.begin()];
            if (bullet && playerCircle && !circlesTouch(*bullet, *playerCircle).hit)
                continue;
            detectPair(bodyA, bodies[*player]);
        }
    }
    reportContacts();
}

std::optional<Circle> PhysicsManager::plainCircleOf(const RigidBodyComponent& body, int kind)
{
    if ((body.owner->type & kindMask) != kind || body.colliders.size() != 1 || body.mass == 0)
        return std::nullopt;
    const CircleCollisionComponent* circle = body.colliders.front()->asCircle();
    if (!circle)
        return std::nullopt;
    return circleOf(*circle);
}

void PhysicsManager::detectPair(const std::shared_ptr<RigidBodyComponent>& bodyA,
                                const std::shared_ptr<RigidBodyComponent>& bodyB)
{
    if (!bodyB->owner->active)
        return;

    int typeA = bodyA->owner->type;
    int typeB = bodyB->owner->type;
    int shared = typeA & typeB & kindMask;
    if (shared == ObjectType::Bullet || shared == ObjectType::Blocker)
        return;
    if (bodyA->mass == 0 && bodyB->mass == 0)
        return;

    const PairTest test = pairTestOf(typeA, typeB);
    if (test.shapes == PairTest::Shapes::None)
        return;

    for (const auto& colliderA : bodyA->colliders)
    {
        for (const auto& colliderB : bodyB->colliders)
        {
            // Shapes other than the factory's (circles for players and
            // bullets, boxes for blockers) are skipped.
            Overlap overlap;
            if (test.shapes == PairTest::Shapes::Circles)
            {
                auto circleA = colliderA->asCircle();
                auto circleB = colliderB->asCircle();
                if (!circleA || !circleB)
                    continue;
                overlap = test.circles(circleOf(*circleA), circleOf(*circleB));
            }
            else
            {
                const CollisionComponent& circleSide = test.boxIsA ? *colliderB : *colliderA;
                const CollisionComponent& boxSide = test.boxIsA ? *colliderA : *colliderB;
                auto circle = circleSide.asCircle();
                auto box = boxSide.asBox();
                if (!circle || !box)
                    continue;
                overlap = circleAgainstBox(circleOf(*circle), *box);
                // The contact normal points from B towards A.
                if (test.boxIsA)
                    overlap.normal = -overlap.normal;
            }

            if (!overlap.hit || colliderA->contactsDisabled || colliderB->contactsDisabled)
                continue;
            found.push_back({{bodyA.get(), bodyB.get(), overlap.penetration, overlap.normal}, test.recordContact});
        }
    }
}

void PhysicsManager::reportContacts()
{
    // A bullet's hit ends the player it touches, so each is a contact that
    // starts. Consecutive hits of one pair (a player of several circles)
    // are taken or left together, as the walk's pairs are.
    std::uint32_t hitBullet = 0;
    const RigidBodyComponent* hitPlayer = nullptr;
    bool hitActive = false;
    for (const BulletPool::Hit& hit : bulletHits)
    {
        RigidBodyComponent& player = *targetBodies[hit.circle];
        if (hit.bullet != hitBullet || &player != hitPlayer)
        {
            hitBullet = hit.bullet;
            hitPlayer = &player;
            hitActive = bullets.active[hit.bullet] && player.owner->active;
        }
        if (!hitActive)
            continue;
        WorldEvent touching;
        touching.kind = WorldEvent::Kind::Contact;
        touching.object = bullets.objects[hit.bullet];
        touching.other = player.owner.get();
        touching.position = sf::Vector2f(bullets.x[hit.bullet], bullets.y[hit.bullet]);
        GameObjectManager::getInstance()->events.push_back(touching);
        if (contactListener)
            contactListener->hitByBullet(player);
    }

    const RigidBodyComponent* turn = nullptr;
    bool turnActive = false;
    BodyPair pair;
    bool pairActive = false;
    for (const FoundContact& overlap : found)
    {
        const CollisionData& contact = overlap.contact;
        if (contact.bodyA != turn)
        {
            turn = contact.bodyA;
            turnActive = turn->owner->active;
        }
        if (BodyPair(contact.bodyA, contact.bodyB) != pair)
        {
            pair = BodyPair(contact.bodyA, contact.bodyB);
            pairActive = turnActive && contact.bodyB->owner->active;
        }
        if (!pairActive)
            continue;

        if (overlap.separates)
            contacts.push_back(contact);
        auto [touched, starts] = lastTouched.try_emplace(pair, walks);
        touched->second = walks;
        // Noted for the log, which the game writes once the step is over.
        if (starts)
        {
            WorldEvent touching;
            touching.kind = WorldEvent::Kind::Contact;
            touching.object = contact.bodyA->owner.get();
            touching.other = contact.bodyB->owner.get();
            touching.position = touching.object->getPosition();
            GameObjectManager::getInstance()->events.push_back(touching);
        }
        if (contactListener)
            contactListener->contact(contact);
    }
}

void PhysicsManager::resolveCollisions()
{
    for (const CollisionData& contact : contacts)
    {
        RigidBodyComponent& bodyA = *contact.bodyA;
        RigidBodyComponent& bodyB = *contact.bodyB;
        const sf::Vector2f& n = contact.normal;

        float vn = dot(bodyA.velocity - bodyB.velocity, n);
        // Already separating: this contact stays as it is. The others are
        // still resolved, or a player in a corner would go through the
        // second wall whenever the first contact separates.
        if (vn > 0)
            continue;

        float inverseMassSum = bodyA.inverseMass + bodyB.inverseMass;
        float j = -(1 + bodyA.restitution) * vn / inverseMassSum;
        bodyA.velocity += bodyA.inverseMass * j * n;
        bodyB.velocity -= bodyB.inverseMass * j * n;

        float k = std::max(contact.penetration - penetrationSlop, 0.0f) / inverseMassSum * correctionFraction;
        sf::Vector2f correction = k * n;
        moveBody(bodyA, bodyA.inverseMass * correction);
        moveBody(bodyB, -bodyB.inverseMass * correction);
    }
}

void PhysicsManager::integrate(float deltaTime)
{
    std::vector<std::size_t> everyBody(bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i)
        everyBody[i] = i;
    integrateActive(everyBody, deltaTime);
    bullets.integrate(deltaTime, damping);
}

void PhysicsManager::integrateActive(const std::vector<std::size_t>& candidates, float deltaTime)
{
    // Inactive bodies are frozen: their impulses wait for them.
    moving.clear();
    blockers.clear();
    for (std::size_t place : candidates)
    {
        const auto& body = bodies[place];
        const GameObject& owner = *body->owner;
        if (!owner.active)
            continue;
        moving.push_back(body.get());
        if (!(owner.type & ObjectType::Blocker))
            continue;
        for (const auto& collider : body->colliders)
        {
            if (auto box = collider->asBox(); box && !box->contactsDisabled)
                blockers.push_back(box);
        }
    }

    for (RigidBodyComponent* body : moving)
    {
        sf::Vector2f sum(0, 0);
        for (const auto& force : body->forces)
            sum += force;
        for (const auto& impulse : body->impulses)
            sum += impulse;
        body->impulses.clear();

        body->acceleration = sum * body->inverseMass;
        body->velocity += deltaTime * body->acceleration;
        body->velocity *= damping;

        if (body->owner->type & ObjectType::Player)
            movePlayer(*body, deltaTime * body->velocity, blockers);
        else
            moveBody(*body, deltaTime * body->velocity);
    }

    // Reported once all have moved; a player counted out stays where it is.
    for (RigidBodyComponent* player : leftArena)
    {
        if (contactListener)
            contactListener->leftArena(*player);
    }
    leftArena.clear();
}

void PhysicsManager::movePlayer(RigidBodyComponent& body, sf::Vector2f d,
                                const std::vector<const BoxCollisionComponent*>& blockers)
{
    const CircleCollisionComponent* firstCircle = nullptr;
    float smallestRadius = 0;
    for (const auto& collider : body.colliders)
    {
        if (auto circle = collider->asCircle())
        {
            if (!firstCircle || circle->radius < smallestRadius)
                smallestRadius = circle->radius;
            if (!firstCircle)
                firstCircle = circle;
        }
    }

    if (!firstCircle || blockers.empty() || !(smallestRadius > 0))
        moveBody(body, d);
    else
    {
        const float length = std::sqrt(dot(d, d));
        const float longestPiece = smallestRadius * sweepPieceOfRadius;
        const int pieces = length <= longestPiece * mostSweepPieces
                               ? std::max(1, static_cast<int>(std::ceil(length / longestPiece)))
                               : mostSweepPieces;
        const sf::Vector2f piece = d / static_cast<float>(pieces);
        // A centre that something else put into a blocker (a spawn point, a
        // push by another player) comes out first.
        pushOutOfBlockers(body, blockers);
        for (int i = 0; i < pieces; ++i)
        {
            const sf::Vector2f before = body.owner->getPosition();
            moveBody(body, piece);
            if (!pushOutOfBlockers(body, blockers))
            {
                // Wedged in a gap narrower than itself: it stays where it last fitted.
                moveBody(body, before - body.owner->getPosition());
                body.velocity = sf::Vector2f(0, 0);
                break;
            }
        }
    }

    // Only a map without walls lets a player get off the screen.
    const sf::Vector2f centre = firstCircle ? circleOf(*firstCircle).center : body.owner->getPosition();
    if (arena.width > 0 && arena.height > 0 && !arena.contains(centre))
        leftArena.push_back(&body);
}

bool PhysicsManager::pushOutOfBlockers(RigidBodyComponent& body,
                                       const std::vector<const BoxCollisionComponent*>& blockers)
{
    for (int round = 0; round < pushOutRounds; ++round)
    {
        bool pushed = false;
        for (const auto& collider : body.colliders)
        {
            auto circle = collider->asCircle();
            if (!circle || circle->contactsDisabled)
                continue;
            for (const BoxCollisionComponent* box : blockers)
            {
                const Overlap overlap = circleInBox(circleOf(*circle), *box);
                // Left overlapping by the slop, so that a player leaning on
                // a wall stays in one lasting contact with it.
                if (!overlap.hit || overlap.penetration <= penetrationSlop)
                    continue;
                moveBody(body, (overlap.penetration - penetrationSlop) * overlap.normal);
                // Whatever still ran into the blocker stops there.
                const float into = dot(body.velocity, overlap.normal);
                if (into < 0)
                    body.velocity -= into * overlap.normal;
                pushed = true;
            }
        }
        if (!pushed)
            break;
    }

    for (const auto& collider : body.colliders)
    {
        auto circle = collider->asCircle();
        if (!circle || circle->contactsDisabled)
            continue;
        for (const BoxCollisionComponent* box : blockers)
        {
            if (centreInside(circleOf(*circle), *box))
                return false;
        }
    }
    return true;
}
