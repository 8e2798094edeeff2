/*
 * Draws a dark disc, then a faint full ring, then the bright arc over that ring, each covering the
 * one before, so the order of the draws matters. Both arcs come from one helper and differ only in
 * fraction and colour.
 */
#include "render/HoldRing.hpp"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cmath>

namespace
{
constexpr int segments = 72;
constexpr float pi = 3.14159265f;

void drawArc(sf::RenderTarget& target, sf::Vector2f centre, float inner, float outer, float fraction,
             sf::Color colour)
{
    // Rounded up so that a sliver still gets a slice. The slices shrink to end exactly at the
    // fraction: 0.26 gives ceil(18.72) = 19 slices across 93.6 degrees.
    const int count = static_cast<int>(std::ceil(segments * fraction));
    if (count <= 0)
        return;
    sf::VertexArray strip(sf::TriangleStrip);
    // Runs to count inclusive, since n slices need n + 1 pairs of points.
    for (int i = 0; i <= count; ++i)
    {
        // Clockwise from twelve o'clock.
        const float angle = -pi / 2 + 2 * pi * fraction * static_cast<float>(i) / static_cast<float>(count);
        const sf::Vector2f direction(std::cos(angle), std::sin(angle));
        strip.append(sf::Vertex(centre + direction * outer, colour));
        strip.append(sf::Vertex(centre + direction * inner, colour));
    }
    target.draw(strip);
}
} // namespace

void HoldRing::draw(sf::RenderTarget& target, float progress) const
{
    if (progress <= 0)
        return;
    const float backing = radius + 10;
    sf::CircleShape disc(backing, segments);
    disc.setOrigin(backing, backing);
    disc.setPosition(centre);
    disc.setFillColor(sf::Color(10, 12, 20, 200));
    disc.setOutlineThickness(3);
    disc.setOutlineColor(sf::Color(150, 160, 190));
    target.draw(disc);
    drawArc(target, centre, radius - thickness, radius, 1, sf::Color(255, 255, 255, 50));
    drawArc(target, centre, radius - thickness, radius, progress > 1 ? 1 : progress, sf::Color(240, 200, 90));
}
