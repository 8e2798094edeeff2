#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>

// A small picture of a level as the game shows it: its tile layers placed
// as play places them, and its characters at their start.
class LevelThumbnail
{
public:
    // The map at `mapPath`, its characters' pictures from `assetPath`,
    // `size` pixels large; a map that cannot be read or drawn gives a dark
    // picture with what could be drawn of it.
    static sf::Image draw(const std::string& mapPath, const std::string& assetPath, sf::Vector2u size);
};
