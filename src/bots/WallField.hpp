#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <vector>

// How far each spot of the floor is from the nearest wall or edge, kept on
// a fine grid: walls never move during a game, so the distances are worked
// out once for a set of walls and then only looked up.
class WallField
{
public:
    static constexpr float cellSize = 8;

    // Measures again only when the walls or the floor differ from last time.
    void measure(const std::vector<sf::FloatRect>& walls, const sf::FloatRect& arena);
    // Pixels from `point` to the nearest wall or edge; 0 outside the floor
    // or inside a wall.
    // Asked for many times on every step, so kept here to be inlined.
    float distance(sf::Vector2f point) const
    {
        const float column = (point.x - measuredArena.left) * (1 / cellSize);
        const float row = (point.y - measuredArena.top) * (1 / cellSize);
        if (!(column >= 0 && row >= 0 && column < static_cast<float>(columns) && row < static_cast<float>(rows)))
            return 0;
        return distances[static_cast<std::size_t>(static_cast<int>(row) * columns + static_cast<int>(column))];
    }

private:
    std::vector<sf::FloatRect> measuredWalls;
    sf::FloatRect measuredArena;
    int columns = 0;
    int rows = 0;
    std::vector<float> distances;
};
