#pragma once

#include "support/ProcessDisplay.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <cstring>

// Tests that create textures need an X display.
class DisplayTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        useProcessDisplay();
    }
};

// What a render texture shows, as an image.
inline sf::Image capture(sf::RenderTexture& target)
{
    target.display();
    return target.getTexture().copyToImage();
}

// Every pixel a colour of its own, so any flip or shift shows.
inline sf::Image patternImage(unsigned width, unsigned height)
{
    sf::Image image;
    image.create(width, height);
    for (unsigned y = 0; y < height; ++y)
    {
        for (unsigned x = 0; x < width; ++x)
            image.setPixel(x, y, sf::Color(sf::Uint8(x * 255 / width), sf::Uint8(y * 255 / height), 128));
    }
    return image;
}

inline bool samePixels(const sf::Image& a, const sf::Image& b)
{
    return a.getSize() == b.getSize() &&
           std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(), std::size_t(a.getSize().x) * a.getSize().y * 4) == 0;
}
