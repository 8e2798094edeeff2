/*
 * Gives drawing components their overridable defaults.
 */
#include "render/RenderComponent.hpp"

#include <utility>

RenderComponent::RenderComponent(int drawOrder, std::shared_ptr<GameObject> owner)
    : Component(std::move(owner)), drawOrder(drawOrder)
{
}

bool RenderComponent::isCosmetic() const
{
    return true;
}

bool RenderComponent::drawnBounds(sf::FloatRect& /*bounds*/) const
{
    // `bounds` is left unwritten, so its value means nothing here.
    return false;
}
