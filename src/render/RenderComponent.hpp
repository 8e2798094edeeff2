#pragma once

#include "objects/Component.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <memory>
#include <utility>

// A component that draws; lower draw orders are drawn first.
class RenderComponent : public Component
{
public:
    RenderComponent(int drawOrder, std::shared_ptr<GameObject> owner) : Component(std::move(owner)), drawOrder(drawOrder) {}
    virtual void draw(sf::RenderWindow& window) = 0;

    int drawOrder;
};
