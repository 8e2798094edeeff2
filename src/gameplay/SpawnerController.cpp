/*
 * Counts two timers each step: one re-rolls the firing pattern at random, the other sets off a
 * volley of pooled bullets. A volley runs from fireVolley through fireOnePattern to one of the
 * pattern methods, and every bullet passes through launch, which notes the last one so that
 * fireVolley can report the volley as a single event. The swinging patterns keep no angle of their
 * own: they work it out from the pattern timer, so saving that timer also saves their place in the
 * swing. Patterns, targets, random angles and the stagger are all drawn from the game's shared
 * random generator, so the order of the draws matters.
 */
#include "gameplay/SpawnerController.hpp"

#include "audio/SoundManager.hpp"
#include "core/Constants.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/StateReader.hpp"
#include "objects/StateWriter.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/VectorMath.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

// The extern declaration in the header gives this map external linkage; a const at namespace scope
// would otherwise be visible in this file alone.
const std::map<int, std::string> patternNames = {
    {SpawnerPattern::Wave, "Wave"},
    {SpawnerPattern::Line, "Line"},
    {SpawnerPattern::Sweep, "Sweep"},
    {SpawnerPattern::Aiming, "Aiming"},
    {SpawnerPattern::Multiline, "Multiline"},
    {SpawnerPattern::Multisweep, "Multisweep"},
    {SpawnerPattern::Random, "Random"},
    {SpawnerPattern::Spiral, "Spiral"},
    {SpawnerPattern::Multispiral, "Multispiral"},
};

namespace
{
// The re-roll draws 0 ... 7, so "Multispiral" only comes from activation.
constexpr std::uint32_t rerolledPatterns = 8;
constexpr int multispiralBullets = 4;
} // namespace

// The first fire timer is drawn while the members are still being initialised, and the draw reads
// gameObjectManager and fireInterval. Members are initialised in the order they are declared, so
// both must stay declared before fireTimer.
SpawnerController::SpawnerController(float speed, std::shared_ptr<GameObject> owner, sf::Vector2f facing,
                                     float fullAngle)
    : ControllerComponent(speed, std::move(owner), facing), gameObjectManager(GameObjectManager::getInstance()),
      fireTimer(staggeredFireTimer()),
      fullAngle(fullAngle), halfAngle(fullAngle * 0.5f)
{
}

void SpawnerController::update(float deltaTime)
{
    patternTimer += deltaTime;
    // The re-roll comes before the volley, so a volley due in the same step already uses the new
    // pattern, with its timer at 0. It also keeps the timer below patternDuration whenever a
    // pattern works out its angle.
    if (patternTimer >= patternDuration)
    {
        pattern = static_cast<int>(gameObjectManager->gameRandom.below(rerolledPatterns));
        if (pattern == SpawnerPattern::Aiming)
            chooseTarget();
        patternTimer = 0;
    }

    fireTimer += deltaTime;
    if (fireTimer >= fireInterval)
    {
        fireVolley();
        fireTimer = 0;
    }
}

float SpawnerController::staggeredFireTimer() const
{
    // The interval is cut to whole seconds before it is multiplied: 10 s gives a draw from 0 to
    // 999, thus 0.00 to 9.99 s, while 2.5 s would give only 0.00 to 1.99 s.
    return static_cast<float>(gameObjectManager->gameRandom.below(
               static_cast<std::uint32_t>(static_cast<int>(fireInterval) * 100))) /
           100;
}

void SpawnerController::reset()
{
    // Never the wave pattern (0): a new game starts with one of the others.
    pattern = static_cast<int>(gameObjectManager->gameRandom.below(rerolledPatterns)) + 1;
    fireInterval = baseFireInterval;
    // Drawn after the interval is restored, because the interval sets the range of the draw.
    fireTimer = staggeredFireTimer();
    patternTimer = 0;
    target.reset();
}

void SpawnerController::save(StateWriter& out) const
{
    out.write(fireInterval);
    out.write(fireTimer);
    out.write(patternTimer);
    out.writeObject(target.get());
    out.write(static_cast<std::int32_t>(pattern));
}

// Reads in exactly the order save writes; a field added to one must be added at the same place in
// the other.
void SpawnerController::load(StateReader& in)
{
    in.read(fireInterval);
    in.read(fireTimer);
    in.read(patternTimer);
    in.readObject(target);
    std::int32_t read = 0;
    in.read(read);
    pattern = read;
}

void SpawnerController::fireVolley()
{
    // Stays null when the volley launches nothing, as when aiming finds no player or the pool
    // gives no bullet, and then no shot is reported.
    lastLaunched = nullptr;
    fireOnePattern();
    if (!lastLaunched)
        return;
    // One shot per volley, however many bullets it has.
    WorldEvent shot;
    shot.kind = WorldEvent::Kind::Shot;
    shot.object = owner.get();
    shot.other = lastLaunched;
    shot.position = owner->getPosition();
    shot.direction = lastDirection;
    gameObjectManager->events.push_back(shot);
}

void SpawnerController::fireOnePattern()
{
    switch (pattern)
    {
    case SpawnerPattern::Wave:
        fireWave();
        break;
    case SpawnerPattern::Line:
        launch(direction);
        break;
    case SpawnerPattern::Sweep:
        fireSweep();
        break;
    case SpawnerPattern::Aiming:
        fireAiming();
        break;
    case SpawnerPattern::Multiline:
        fireMultiline();
        break;
    case SpawnerPattern::Multisweep:
        fireMultisweep();
        break;
    case SpawnerPattern::Random:
        fireRandom();
        break;
    case SpawnerPattern::Spiral:
        fireSpiral();
        break;
    case SpawnerPattern::Multispiral:
        fireMultispiral();
        break;
    default:
        break;
    }
}

void SpawnerController::fireWave()
{
    // Rises from 0 to half the period and falls back: -half to +half and back.
    float t = patternTimer;
    float d = patternDuration;
    // With a 10 s period and a full angle of 90, a volley at 6 s has u = 4 and leaves at 90 / 5 *
    // 4 - 45 = 27 degrees.
    float u = d * 0.5f > t ? t : d - t;
    float angle = fullAngle / (d * 0.5f) * u - halfAngle;
    launch(facingRotatedBy(angle));
}

void SpawnerController::fireSweep()
{
    launch(facingRotatedBy(sweepAngle()));
}

void SpawnerController::fireAiming()
{
    if (!target)
        chooseTarget();
    if (!target)
        return;
    // A dead target is still aimed at until the next re-roll to this pattern.
    launch(normalize(target->getPosition() - owner->getPosition()));
}

void SpawnerController::fireMultiline()
{
    // A full angle of 60 sends the three bullets at -15, 0 and +15 degrees from the facing.
    float quarterAngle = halfAngle * 0.5f;
    launch(facingRotatedBy(-quarterAngle));
    launch(direction);
    launch(facingRotatedBy(quarterAngle));
}

void SpawnerController::fireMultisweep()
{
    float quarterAngle = halfAngle * 0.5f;
    float s = sweepAngle();
    launch(facingRotatedBy(s));
    launch(facingRotatedBy(s - quarterAngle));
    launch(facingRotatedBy(s + quarterAngle));
}

void SpawnerController::fireRandom()
{
    // A whole number of degrees from 0 to below the full angle's; a full
    // angle below one degree leaves no random term.
    const auto wholeDegrees = static_cast<std::uint32_t>(std::abs(static_cast<int>(fullAngle)));
    // A full angle of 90 draws 0 to 89, so the bullet leaves between -45 and +44 degrees.
    const auto randomTerm = static_cast<float>(gameObjectManager->gameRandom.below(wholeDegrees));
    launch(facingRotatedBy(randomTerm - halfAngle));
}

void SpawnerController::fireSpiral()
{
    launch(facingRotatedBy(spiralAngle()));
}

void SpawnerController::fireMultispiral()
{
    sf::Vector2f d = facingRotatedBy(spiralAngle());
    for (int bullet = 0; bullet < multispiralBullets; ++bullet)
        launch(d);
}

// With no players the previous target, if there is one, is kept.
void SpawnerController::chooseTarget()
{
    std::vector<std::shared_ptr<GameObject>> players = gameObjectManager->getPlayers();
    if (players.empty())
        return;
    target = players[gameObjectManager->gameRandom.below(static_cast<std::uint32_t>(players.size()))];
}

void SpawnerController::launch(sf::Vector2f d)
{
    BulletPool& bullets = PhysicsManager::getInstance()->bullets;
    const std::size_t bullet = bullets.fire(owner->getPosition(), d);
    // The pool answers with its own size, one past the last valid index, when no bullet was
    // launched.
    if (bullet == bullets.size())
        return;

    lastLaunched = bullets.objects[bullet];
    lastDirection = d;
}

sf::Vector2f SpawnerController::facingRotatedBy(float degrees) const
{
    double radians = degrees * degreesToRadians;
    float c = static_cast<float>(std::cos(radians));
    float s = static_cast<float>(std::sin(radians));
    // The length of the facing is kept. A facing of (1, 0) turned by 90 degrees becomes (0, 1),
    // which is down on the screen.
    return sf::Vector2f(direction.x * c - direction.y * s, direction.x * s + direction.y * c);
}

float SpawnerController::sweepAngle() const
{
    // Swings once from one edge to the other, then jumps back: with a full angle of 90 and a 10 s
    // period it is -45 degrees at 0 s and +9 at 6 s.
    return fullAngle / patternDuration * patternTimer - halfAngle;
}

float SpawnerController::spiralAngle() const
{
    return fullTurnDegrees / patternDuration * patternTimer - halfAngle;
}
