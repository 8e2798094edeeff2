/*
 * Gives components harmless defaults, so a derived class overrides only what it needs: set-up
 * succeeds, nothing is updated or saved, and it counts as simulation.
 */
#include "objects/Component.hpp"

#include "objects/GameObject.hpp"

#include <utility>

Component::Component(std::shared_ptr<GameObject> owner) : owner(std::move(owner))
{
}

Component::~Component() = default;

bool Component::init()
{
    return true;
}

void Component::update(float /*deltaTime*/)
{
}

void Component::reset()
{
}

bool Component::isCosmetic() const
{
    return false;
}

void Component::save(StateWriter& /*out*/) const
{
}

void Component::load(StateReader& /*in*/)
{
}
