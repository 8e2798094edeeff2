/*
 * Small drawing primitives, each turning a rectangle and a colour into one SFML draw call under
 * the caller's render states. Each returns early when there is nothing to show, so callers need
 * not test for empty sizes. lightTexture hands its work to drawTexture with only the blend mode
 * changed, and firstSet draws nothing but picks a colour from optional ones.
 */
#include "gui/DrawHelpers.hpp"

#include "gui/Texture.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace gui
{

void drawFilledRect(sf::RenderTarget& target, const sf::RenderStates& states, const sf::FloatRect& rect,
                    sf::Color color)
{
    if (color.a == 0 || rect.width <= 0 || rect.height <= 0)
        return;
    // The shape is built at the origin with the size alone, then moved, so rect is read in the
    // coordinates that states transforms.
    sf::RectangleShape shape({rect.width, rect.height});
    shape.setPosition(rect.left, rect.top);
    shape.setFillColor(color);
    target.draw(shape, states);
}

void drawBorders(sf::RenderTarget& target, const sf::RenderStates& states, const sf::FloatRect& rect,
                 float thickness, sf::Color color)
{
    if (color.a == 0 || thickness <= 0 || rect.width <= 0 || rect.height <= 0)
        return;
    sf::RectangleShape shape({rect.width, rect.height});
    shape.setPosition(rect.left, rect.top);
    shape.setFillColor(sf::Color::Transparent);
    shape.setOutlineColor(color);
    // A negative outline lies inside the rectangle.
    shape.setOutlineThickness(-thickness);
    target.draw(shape, states);
}

void drawTexture(sf::RenderTarget& target, const sf::RenderStates& states, const sf::FloatRect& rect,
                 const Texture& texture, sf::Color color)
{
    const sf::Texture* pixels = texture.getTexture();
    if (pixels == nullptr || rect.width <= 0 || rect.height <= 0)
        return;
    sf::Vector2u imageSize = pixels->getSize();
    sf::Sprite sprite(*pixels);
    sprite.setPosition(rect.left, rect.top);
    // The scale is target size over image size per axis, so proportions may change: a 64x32 image
    // in a 128x16 rect gets factors 2 and 0.5.
    sprite.setScale(rect.width / static_cast<float>(imageSize.x), rect.height / static_cast<float>(imageSize.y));
    sprite.setColor(color);
    target.draw(sprite, states);
}

void lightTexture(sf::RenderTarget& target, const sf::RenderStates& states, const sf::FloatRect& rect,
                  const Texture& texture, sf::Color light)
{
    if (light.r == 0 && light.g == 0 && light.b == 0)
        return;
    // A copy, so the additive blend stays out of the caller's states; transform and shader carry
    // over.
    sf::RenderStates added = states;
    added.blendMode = sf::BlendAdd;
    drawTexture(target, added, rect, texture, light);
}

sf::Color firstSet(std::initializer_list<const std::optional<sf::Color>*> choices, sf::Color fallback)
{
    for (const std::optional<sf::Color>* choice : choices)
    {
        // The pointers are dereferenced unchecked, so none may be null. With {unset, red} and a
        // white fallback the result is red.
        if (choice->has_value())
            return **choice;
    }
    return fallback;
}

} // namespace gui
