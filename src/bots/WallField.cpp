/*
 * Fills a grid with the distance from each cell's centre to the nearest wall or arena edge, trying
 * every wall for every cell. That is slow enough to skip when nothing changed, so the inputs of
 * the last run are kept and compared first. Walls are compared in order: the same ones listed
 * differently are measured again.
 */
#include "bots/WallField.hpp"

#include <algorithm>
#include <cmath>

namespace
{
bool sameRect(const sf::FloatRect& a, const sf::FloatRect& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}
} // namespace

void WallField::measure(const std::vector<sf::FloatRect>& walls, const sf::FloatRect& arena)
{
    if (!distances.empty() && sameRect(arena, measuredArena) && walls.size() == measuredWalls.size() &&
        std::equal(walls.begin(), walls.end(), measuredWalls.begin(), sameRect))
        return;
    measuredWalls = walls;
    measuredArena = arena;
    columns = std::max(1, static_cast<int>(std::ceil(arena.width / cellSize)));
    rows = std::max(1, static_cast<int>(std::ceil(arena.height / cellSize)));
    distances.assign(static_cast<std::size_t>(columns * rows), 0);
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            const sf::Vector2f point(arena.left + (static_cast<float>(column) + 0.5f) * cellSize,
                                     arena.top + (static_cast<float>(row) + 0.5f) * cellSize);
            float nearest = std::min(std::min(point.x - arena.left, arena.left + arena.width - point.x),
                                     std::min(point.y - arena.top, arena.top + arena.height - point.y));
            for (const sf::FloatRect& wall : walls)
            {
                // Clamping the point to the wall gives the wall's nearest point. For a wall from x
                // 100 to 200, a point at 84 clamps to 100, 16 pixels away; a point inside clamps
                // to itself and gives 0.
                const float x = std::max(wall.left, std::min(wall.left + wall.width, point.x));
                const float y = std::max(wall.top, std::min(wall.top + wall.height, point.y));
                nearest = std::min(nearest, std::hypot(point.x - x, point.y - y));
            }
            // When the arena is not a whole number of cells, the last centres can lie past its
            // edge and come out negative.
            distances[static_cast<std::size_t>(row * columns + column)] = std::max(0.0f, nearest);
        }
    }
}
