#include "gui/Texture.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace gui
{

bool Texture::load(const std::string& path, const sf::IntRect& partRect, const sf::IntRect&, bool smooth)
{
    texture.reset();
    id.clear();

    sf::Image image;
    if (!image.loadFromFile(path))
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

    texture = loaded;
    id = path;
    return true;
}

sf::Vector2u Texture::getImageSize() const
{
    return texture ? texture->getSize() : sf::Vector2u();
}

} // namespace gui
