/*
 * Turns the events of the simulation into sounds, rumble, particles and log lines, and draws a
 * trail behind dashing players. It must be attached before it plays anything, since the sounds and
 * the input are used without a check, whereas missing particles merely leave out the visual part.
 * Each call to play handles the events first and the trails second, because a dash event sets the
 * point its trail starts from. What lasts between calls is kept per player: where the trail has
 * got to and whether a dash was in progress.
 */
#include "gameplay/WorldEffects.hpp"

#include "core/Debug.hpp"
#include "gameplay/PlayerController.hpp"
#include "audio/SoundManager.hpp"
#include "input/InputManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "physics/VectorMath.hpp"
#include "render/ParticleComponent.hpp"
#include "render/SpriteComponent.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
const std::array<sf::Color, 4> playerColors = {sf::Color(170, 160, 255), sf::Color(255, 255, 255),
                                               sf::Color(90, 230, 110), sf::Color(255, 90, 70)};
// Trail puffs this far apart make a solid streak at dash speed.
constexpr float trailSpacing = 7.0f;
// At 7 pixels apart, 12 puffs cover 84 pixels; a longer stretch gets the same 12, spread wider.
constexpr unsigned maximumTrailPuffs = 12;
// A death shakes the pad hard and long, a shove briefly and sharply.
const Rumble deathRumble{1.0f, 0.6f, 450};
const Rumble shoveRumble{0.35f, 0.8f, 180};

float length(sf::Vector2f v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

// The list is built anew, so attaching again does not double the players. It holds bare object
// pointers that keep nothing alive, so it must be attached again when the player objects are
// replaced.
void WorldEffects::attach(GameObjectManager& objects, SoundManager& soundManager, InputManager& inputManager)
{
    sounds = &soundManager;
    input = &inputManager;
    particles = ParticleComponent::findEffects();
    players.clear();
    for (const auto& object : objects.players)
    {
        Player player;
        player.object = object.get();
        player.controller = object->getComponent<PlayerController>();
        player.sprite = object->getComponent<SpriteComponent>();
        players.push_back(player);
    }
}

// Without this, a dash cut off by a new game would draw one last trail from where it was to the
// player's new starting place. The trail's end needs no clearing, as the next dash event sets it.
void WorldEffects::restart()
{
    for (Player& player : players)
        player.wasDashing = false;
}

void WorldEffects::play(const std::vector<WorldEvent>& events)
{
    for (const WorldEvent& event : events)
    {
        log(event);
        show(event);
    }
    for (Player& player : players)
    {
        // Trails follow the controller's state rather than events, as a dash lasts many steps but
        // is reported once.
        const bool dashing = player.controller && player.controller->dashing;
        // The step that ends a dash still carries the trail to where it stops.
        if (dashing || player.wasDashing)
            leaveTrail(player);
        player.wasDashing = dashing;
    }
}

void WorldEffects::log(const WorldEvent& event)
{
    const std::string player = "Player " + std::to_string(event.playerNumber);
    switch (event.kind)
    {
    case WorldEvent::Kind::Dash:
        Debug::log<PlayerController>(player + " dashed", LogLevel::Info);
        break;
    case WorldEvent::Kind::Death:
        Debug::log<PlayerController>(player + " died: " + event.cause, LogLevel::Info);
        break;
    case WorldEvent::Kind::Contact:
        // A contact must name both objects: neither pointer is checked here.
        Debug::log<RigidBodyComponent>("Collision between " + event.object->name + " and " + event.other->name,
                                       LogLevel::Info);
        break;
    case WorldEvent::Kind::Shove:
    case WorldEvent::Kind::Shot:
        break;
    }
}

sf::Color WorldEffects::playerColor(unsigned playerIndex)
{
    // Takes the 0-based index, so events pass their player number less one. The colours repeat
    // after four players: index 5 gets the colour of index 1.
    return playerColors[playerIndex % playerColors.size()];
}

void WorldEffects::show(const WorldEvent& event)
{
    switch (event.kind)
    {
    case WorldEvent::Kind::Dash:
        showDash(event);
        break;
    case WorldEvent::Kind::Death:
        showDeath(event);
        break;
    case WorldEvent::Kind::Shove:
        showShove(event);
        break;
    case WorldEvent::Kind::Shot:
        showShot(event);
        break;
    case WorldEvent::Kind::Contact:
        break;
    }
}

void WorldEffects::showDash(const WorldEvent& event)
{
    sounds->play(SoundEffect::Dash);
    const sf::Vector2f from = centreOf(event.object, event.position);
    // Moved up to the start of this dash, or the first puffs would stretch from where the previous
    // trail ended.
    if (Player* player = playerOf(event.object))
        player->trailEnd = from;
    if (particles)
        particles->spray(from, -event.direction, 70, playerColor(event.playerNumber - 1), 10, 260, 14, 0.3f);
}

void WorldEffects::showDeath(const WorldEvent& event)
{
    sounds->play(SoundEffect::Hit);
    // Sound and rumble come before the particle check, so they work without particles.
    input->rumble(static_cast<int>(event.playerNumber) - 1, deathRumble);
    if (!particles)
        return;
    const sf::Vector2f at = centreOf(event.object, event.position);
    particles->flash(at, sf::Color(255, 255, 255, 230), 150, 40, 0.25f);
    particles->burst(at, playerColor(event.playerNumber - 1), 48, 520, 18, 0.75f);
    particles->burst(at, sf::Color(255, 230, 160), 24, 760, 10, 0.45f);
}

void WorldEffects::showShove(const WorldEvent& event)
{
    sounds->play(SoundEffect::Shove);
    // The event's object is the player who was hit, and the pad that shakes is that player's,
    // found through the controller's index.
    Player* shoved = playerOf(event.object);
    if (shoved && shoved->controller)
        input->rumble(static_cast<int>(shoved->controller->playerIndex), shoveRumble);
    if (!particles || !shoved || !shoved->sprite || !shoved->sprite->sprite)
        return;
    // The flash rides on the shoved player's sprite as it flies off.
    particles->flash({0, 0}, sf::Color(255, 255, 255, 255), 130, 80, 0.35f, shoved->sprite->sprite.get());
    particles->burst(shoved->sprite->sprite->getPosition(), sf::Color(255, 255, 200), 14, 420, 10, 0.3f);
}

void WorldEffects::showShot(const WorldEvent& event)
{
    sounds->play(SoundEffect::Shot);
    if (!particles)
        return;
    // Where the volley's last bullet showed as it left.
    const sf::Vector2f muzzle = centreOf(event.other, event.position);
    particles->flash(muzzle, sf::Color(255, 220, 140, 230), 46, 18, 0.12f);
    // A spawner's facing may have any length, so the direction is brought to unit length before it
    // steers the spray.
    particles->spray(muzzle, normalize(event.direction), 40, sf::Color(255, 200, 90), 5, 320, 8, 0.18f);
}

void WorldEffects::leaveTrail(Player& player)
{
    if (!particles || !player.controller)
        return;
    const sf::Vector2f to = centreOf(player.object, player.object->getPosition());
    const sf::Vector2f way = to - player.trailEnd;
    const float distance = length(way);
    // A move of 50 pixels gives 7 puffs about 7.1 apart; one of 100 would give 14 and is held to
    // 12, about 8.3 apart.
    unsigned puffs = std::min(static_cast<unsigned>(distance / trailSpacing), maximumTrailPuffs);
    for (unsigned i = 1; i <= puffs; ++i)
    {
        Particle puff;
        // Counting from 1 puts the last puff exactly on the new end and none on the old one, where
        // the previous stretch already left its own.
        puff.position = player.trailEnd + way * (static_cast<float>(i) / static_cast<float>(puffs));
        puff.color = playerColor(player.controller->playerIndex);
        puff.color.a = 150;
        puff.startSize = 40;
        puff.endSize = 6;
        puff.life = 0.28f;
        particles->emit(puff);
    }
    // A move too short for a puff leaves the end where it was, so that short moves add up: two
    // steps of 5 pixels in a line give nothing, then one puff.
    if (puffs > 0)
        player.trailEnd = to;
}

// Gives null for an object that is not an attached player. The pointer leads into the list and is
// good only until the next attach.
WorldEffects::Player* WorldEffects::playerOf(const GameObject* object)
{
    for (Player& player : players)
    {
        if (player.object == object)
            return &player;
    }
    return nullptr;
}

// The position is handed in, not read from the object, so that an event shows where it was noted
// even if the object has moved since. Without an object or a sprite it is returned as it is.
sf::Vector2f WorldEffects::centreOf(GameObject* object, sf::Vector2f position)
{
    auto sprite = object ? object->getComponent<SpriteComponent>() : nullptr;
    return sprite ? position + sprite->spriteOffset : position;
}
