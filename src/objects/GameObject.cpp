#include "objects/GameObject.hpp"

#include "gameplay/PlayerController.hpp"
#include "gameplay/ProjectileController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "gameplay/SpawnerController.hpp"
#include "objects/GameObjectManager.hpp"
#include "physics/CollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "render/ParticleComponent.hpp"
#include "render/SpriteComponent.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <utility>

namespace
{
// Objects carry at most five components; reserving avoids regrowing while building.
constexpr std::size_t reservedComponents = 5;
} // namespace

GameObject::GameObject(std::string name, int type) : type(type), name(std::move(name))
{
    components.reserve(reservedComponents);
}

GameObject::GameObject(std::string name, int type, const sf::Vector2f& position)
    : GameObject(std::move(name), type)
{
    spawnPosition = position;
    setPosition(position);
}

void GameObject::addComponent(std::shared_ptr<Component> component)
{
    components.push_back(std::move(component));
}

void GameObject::setActive(bool isActive)
{
    active = isActive;
}

void GameObject::activate()
{
    active = true;
    setPosition(spawnPosition);
    setRotation(0);

    if (auto body = getComponent<RigidBodyComponent>())
    {
        body->owner->setPosition(spawnPosition);
        for (const auto& collider : body->colliders)
            collider->setPosition(spawnPosition);
        // Whatever was pushed while the object was off must never be applied.
        body->forces.clear();
        body->impulses.clear();
        body->acceleration = sf::Vector2f(0, 0);
        body->velocity = sf::Vector2f(0, 0);
    }

    // The sprite's next update moves it onto the object plus its offset.
    if (auto spriteComponent = getComponent<SpriteComponent>())
    {
        if (spriteComponent->sprite)
            spriteComponent->sprite->setPosition(spawnPosition);
    }

    // Every game scores alike: the interval a last game shortened starts over.
    if (auto score = getComponent<ScoreComponent>())
        score->restart();

    // The play screen empties the input registry just before, so the player
    // binds its input afresh.
    if (auto player = getComponent<PlayerController>())
    {
        player->restart();
        player->init();
    }

    if (auto spawner = getComponent<SpawnerController>())
        spawner->restart();

    // No spark of the last game is left in the new one.
    if (auto particles = getComponent<ParticleComponent>())
        particles->clear();

    // Bullets are parked off screen; spawners switch them on when they fire.
    if (getComponent<ProjectileController>())
    {
        setPosition(sf::Vector2f(-200, -200));
        active = false;
    }
}
