#pragma once

#include <SFML/Graphics/Color.hpp>

class BulletPool;
class RigidBodyComponent;

namespace sf
{
class RenderTarget;
}

// Debug-view outline colour of a collider, chosen by its owner's type:
// players green, objects with bit 0x08 red, everything else yellow.
sf::Color colliderOutlineColor(int ownerType);

// Outlines the colliders of one body in the debug view.
void drawColliderOutlines(sf::RenderTarget& target, const RigidBodyComponent& body);

// Outlines the bullets of the pool that are in flight, as circles on their
// bounds in a bullet's colour.
void drawBulletOutlines(sf::RenderTarget& target, const BulletPool& bullets);
