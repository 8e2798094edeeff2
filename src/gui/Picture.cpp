/*
 * Shows a texture stretched over the widget, faded by its opacity, and reports the image's pixel
 * size as the natural size. Being transparent affects only hit testing, not drawing.
 */
#include "gui/Picture.hpp"

#include "gui/DrawHelpers.hpp"

#include <algorithm>
#include <cmath>

namespace gui
{

Picture::Picture(const Texture& texture) : texture(texture)
{
}

std::shared_ptr<Picture> Picture::create(const Texture& texture)
{
    return std::make_shared<Picture>(texture);
}

std::shared_ptr<Picture> Picture::create(const std::shared_ptr<Texture>& texture)
{
    return std::make_shared<Picture>(texture ? *texture : Texture());
}

bool Picture::isMouseOnWidget(sf::Vector2f point) const
{
    return !transparent && Widget::isMouseOnWidget(point);
}

void Picture::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    // Opacity is stored unchecked, so it is clamped here before narrowing to eight bits: 0.5 gives
    // 128, and 1.5 gives 255.
    const auto alpha = static_cast<sf::Uint8>(std::lround(255 * std::clamp(opacity, 0.f, 1.f)));
    drawTexture(target, states, {{0, 0}, getSize()}, texture, sf::Color(255, 255, 255, alpha));
}

sf::Vector2f Picture::getNaturalSize() const
{
    sf::Vector2u imageSize = texture.getImageSize();
    return {static_cast<float>(imageSize.x), static_cast<float>(imageSize.y)};
}

} // namespace gui
