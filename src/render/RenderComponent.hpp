#pragma once

#include "objects/Component.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <memory>

namespace sf
{
class RenderTarget;
}

// A component that draws; lower draw orders are drawn first.
class RenderComponent : public Component
{
public:
    RenderComponent(int drawOrder, std::shared_ptr<GameObject> owner);

    // Takes any render target, so the window and off-screen textures draw
    // the same way.
    virtual void draw(sf::RenderTarget& target) = 0;
    // Whatever draws only shows the world.
    bool isCosmetic() const override;
    // Where the next draw would put anything, in world coordinates, when
    // that is known beforehand; false when it is not (the default), and
    // then every frame that shows the component is drawn whole.
    virtual bool drawnBounds(sf::FloatRect& bounds) const;

    // Set at construction and never changed: the draw list is sorted on it.
    int drawOrder;
};
