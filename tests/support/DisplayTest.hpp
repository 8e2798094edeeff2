#pragma once

#include "support/ProcessDisplay.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

// Tests that create textures, draw or measure text need an X display.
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

inline const char* testFontPath()
{
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// The smallest rectangle holding every pixel of the image inside area whose
// colour is near the given one; empty when there is none.
inline sf::IntRect inkBounds(const sf::Image& image, const sf::IntRect& area, sf::Color ink, int tolerance = 60)
{
    int left = area.left + area.width, top = area.top + area.height, right = -1, bottom = -1;
    for (int y = area.top; y < area.top + area.height; ++y)
    {
        for (int x = area.left; x < area.left + area.width; ++x)
        {
            sf::Color pixel = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            if (std::abs(pixel.r - ink.r) + std::abs(pixel.g - ink.g) + std::abs(pixel.b - ink.b) > tolerance)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// Whether two colours are the same within a little rounding.
inline bool nearColor(sf::Color a, sf::Color b, int tolerance = 6)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string describe(sf::Color color)
{
    return "(" + std::to_string(color.r) + ", " + std::to_string(color.g) + ", " + std::to_string(color.b) + ", " +
           std::to_string(color.a) + ")";
}
