/*
 * Builds objects from components and returns them to their start state, which lets a new game
 * reuse them.
 */
#include "objects/GameObject.hpp"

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
    // Flag and position are set before the components reset, so a reset can rely on them. Scale is
    // not restored here.
    active = true;
    setPosition(spawnPosition);
    setRotation(0);
    for (const auto& component : components)
        component->reset();
}
