#pragma once

#include <SFML/Graphics/Vertex.hpp>

#include <array>
#include <vector>

namespace sf
{
class RenderTarget;
class Sprite;
class Texture;
} // namespace sf

// Collects sprites that follow each other in drawing order and share one
// texture, and puts them on screen with one draw call. Each sprite's current
// transform is read when it is added, so sprites placed just before drawing
// are drawn where they are now.
class SpriteBatch
{
public:
    // Draws what was collected first when the sprite's texture differs.
    void add(const sf::Sprite& sprite, sf::RenderTarget& target);
    // Draws what was collected, if anything, and starts an empty batch.
    void flush(sf::RenderTarget& target);

    // The sprite's quad, placed in the world exactly as sf::Sprite places its
    // corners, so a batch matches the sprites drawn one by one.
    static void appendQuad(std::vector<sf::Vertex>& vertices, const sf::Sprite& sprite);
    // The corners sf::Sprite draws, as one sf::Quads quad: positions through
    // the sprite's own transform, texture coordinates from its rectangle, so
    // batched drawing matches drawing the sprites one by one, pixel for
    // pixel. Quads rather than triangles: the software renderer fills an
    // upright quad as one rectangle, far faster than two triangles.
    static constexpr std::size_t verticesPerSprite = 4;
    static std::array<sf::Vertex, verticesPerSprite> quadOf(const sf::Sprite& sprite);

private:
    const sf::Texture* texture = nullptr;
    std::vector<sf::Vertex> vertices;
};
