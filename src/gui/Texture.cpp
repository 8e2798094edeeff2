#include "gui/Texture.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <filesystem>
#include <system_error>

namespace gui
{

namespace
{
// Glows and soft shadows around a picture are fainter than this.
constexpr sf::Uint8 solidAlpha = 128;
} // namespace

bool Texture::load(const std::string& path, const sf::IntRect& partRect, const sf::IntRect&, bool smooth)
{
    sf::Image image;
    // A FIFO would keep the decoder waiting for a writer for good.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || !image.loadFromFile(path))
        image = sf::Image();
    // An empty image leaves the texture unloaded.
    return load(image, path, partRect, smooth);
}

bool Texture::load(const sf::Image& image, const std::string& imageId, const sf::IntRect& partRect, bool smooth)
{
    texture.reset();
    solid.reset();
    id.clear();
    if (image.getSize().x == 0 || image.getSize().y == 0)
        return false;

    // An empty rectangle means the whole image; any other must overlap it, and
    // only the overlap is kept.
    sf::IntRect area(0, 0, static_cast<int>(image.getSize().x), static_cast<int>(image.getSize().y));
    if (partRect.width != 0 || partRect.height != 0)
    {
        sf::IntRect overlap;
        if (partRect.width <= 0 || partRect.height <= 0 || !area.intersects(partRect, overlap))
            return false;
        area = overlap;
    }

    auto loaded = std::make_shared<sf::Texture>();
    if (!loaded->loadFromImage(image, area))
        return false;
    loaded->setSmooth(smooth);

    auto solidPixels = std::make_shared<std::vector<bool>>();
    solidPixels->reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
    for (int y = area.top; y < area.top + area.height; ++y)
    {
        for (int x = area.left; x < area.left + area.width; ++x)
            solidPixels->push_back(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).a >= solidAlpha);
    }

    texture = loaded;
    solid = solidPixels;
    id = imageId;
    return true;
}

bool Texture::isSolidAt(sf::Vector2f part) const
{
    if (!texture || !solid || !(part.x >= 0 && part.x < 1 && part.y >= 0 && part.y < 1))
        return false;
    sf::Vector2u size = texture->getSize();
    auto x = static_cast<std::size_t>(part.x * static_cast<float>(size.x));
    auto y = static_cast<std::size_t>(part.y * static_cast<float>(size.y));
    return (*solid)[y * size.x + x];
}

sf::Vector2u Texture::getImageSize() const
{
    return texture ? texture->getSize() : sf::Vector2u();
}

} // namespace gui
