/*
 * Gathers sprites into one vertex list so that a run sharing a texture costs a single draw call.
 * Adding a sprite with another texture first draws what is waiting, which keeps the drawing order.
 * The caller must flush after the last sprite, and the texture must live until then, since just a
 * pointer to it is kept.
 */
#include "render/SpriteBatch.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <cstdlib>

void SpriteBatch::add(const sf::Sprite& sprite, sf::RenderTarget& target)
{
    if (!vertices.empty() && sprite.getTexture() != texture)
        flush(target);
    // Set after the flush above, which clears the pointer; set earlier, the old vertices would be
    // drawn with the new texture.
    texture = sprite.getTexture();
    appendQuad(vertices, sprite);
}

void SpriteBatch::flush(sf::RenderTarget& target)
{
    if (vertices.empty())
        return;
    sf::RenderStates states = sf::RenderStates::Default;
    states.texture = texture;
    target.draw(vertices.data(), vertices.size(), sf::Quads, states);
    // Keeps its capacity: the next frame fills it again.
    vertices.clear();
    texture = nullptr;
}

std::array<sf::Vertex, SpriteBatch::verticesPerSprite> SpriteBatch::quadOf(const sf::Sprite& sprite)
{
    const sf::IntRect& rect = sprite.getTextureRect();
    // A negative rectangle size mirrors the picture, not the shape: left 32 and width -32 give
    // corners from 0 to 32 with texture coordinates from 32 down to 0.
    float width = static_cast<float>(std::abs(rect.width));
    float height = static_cast<float>(std::abs(rect.height));
    float left = static_cast<float>(rect.left);
    float right = left + static_cast<float>(rect.width);
    float top = static_cast<float>(rect.top);
    float bottom = top + static_cast<float>(rect.height);

    const sf::Transform& transform = sprite.getTransform();
    sf::Color color = sprite.getColor();
    sf::Vertex corners[4] = {
        sf::Vertex(transform.transformPoint(0, 0), color, sf::Vector2f(left, top)),
        sf::Vertex(transform.transformPoint(0, height), color, sf::Vector2f(left, bottom)),
        sf::Vertex(transform.transformPoint(width, 0), color, sf::Vector2f(right, top)),
        sf::Vertex(transform.transformPoint(width, height), color, sf::Vector2f(right, bottom)),
    };
    // Round the quad from the bottom-left corner, so that it splits along the
    // same diagonal as the sprite's triangle strip.
    return {corners[1], corners[3], corners[2], corners[0]};
}

void SpriteBatch::appendQuad(std::vector<sf::Vertex>& vertices, const sf::Sprite& sprite)
{
    const auto quad = quadOf(sprite);
    vertices.insert(vertices.end(), quad.begin(), quad.end());
}
