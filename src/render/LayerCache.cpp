#include "render/LayerCache.hpp"

#include "render/RenderComponent.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <utility>

namespace
{

struct Coverage
{
    bool opaque = true;
    bool partial = false;
    std::size_t shownPixels = 0;
};

// Only the pixels inside the rectangle count.
Coverage coverageOf(const sf::Image& image, const sf::IntRect& area)
{
    Coverage coverage;
    const sf::Uint8* pixels = image.getPixelsPtr();
    std::size_t width = image.getSize().x;
    for (int y = area.top; y < area.top + area.height; ++y)
    {
        for (int x = area.left; x < area.left + area.width; ++x)
        {
            sf::Uint8 alpha = pixels[(std::size_t(y) * width + std::size_t(x)) * 4 + 3];
            coverage.opaque = coverage.opaque && alpha == 255;
            coverage.partial = coverage.partial || (alpha != 0 && alpha != 255);
            coverage.shownPixels += alpha != 0;
        }
    }
    return coverage;
}

} // namespace

bool LayerCache::Key::operator==(const Key& other) const
{
    return viewCentre == other.viewCentre && viewSize == other.viewSize && viewRotation == other.viewRotation &&
           viewport == other.viewport && targetSize == other.targetSize;
}

LayerCache::LayerCache(std::shared_ptr<RenderComponent> layer) : layer(std::move(layer))
{
}

LayerCache::Key LayerCache::keyOf(const sf::RenderTarget& target)
{
    const sf::View& view = target.getView();
    return Key{view.getCenter(), view.getSize(), view.getRotation(), target.getViewport(view), target.getSize()};
}

void LayerCache::prepare(sf::RenderTarget& target)
{
    Key key = keyOf(target);
    if (mode == Mode::Unbuilt || !(key == builtFor))
        build(target, key);
}

void LayerCache::draw(sf::RenderTarget& target)
{
    prepare(target);
    const Key& key = builtFor;

    if (mode == Mode::Direct)
    {
        layer->draw(target);
        return;
    }

    // The picture holds the target's pixels one to one, so its viewport part
    // is drawn under a view of the target's own pixels.
    sf::View saved = target.getView();
    sf::Vector2f size(static_cast<float>(key.targetSize.x), static_cast<float>(key.targetSize.y));
    target.setView(sf::View(sf::FloatRect(0, 0, size.x, size.y)));
    sf::Sprite quad(picture->getTexture(), key.viewport);
    quad.setPosition(static_cast<float>(key.viewport.left), static_cast<float>(key.viewport.top));
    sf::RenderStates states = sf::RenderStates::Default;
    if (mode == Mode::Opaque)
        states.blendMode = sf::BlendNone;
    target.draw(quad, states);
    target.setView(saved);
}

void LayerCache::build(sf::RenderTarget& target, const Key& key)
{
    builtFor = key;
    mode = Mode::Direct;
    sf::IntRect whole(0, 0, static_cast<int>(key.targetSize.x), static_cast<int>(key.targetSize.y));
    sf::IntRect area;
    if (!whole.intersects(key.viewport, area) || area != key.viewport)
        return;

    // As large as the target and drawn under the same view and viewport:
    // the rasteriser then meets every tile at the same window position as
    // it would on the target, down to the last bit of a scaled view.
    if (!picture || picture->getSize() != key.targetSize)
    {
        picture = std::make_unique<sf::RenderTexture>();
        if (!picture->create(key.targetSize.x, key.targetSize.y))
        {
            picture.reset();
            return;
        }
    }
    picture->setView(target.getView());
    picture->clear(sf::Color::Transparent);
    layer->draw(*picture);
    picture->display();

    Coverage coverage = coverageOf(picture->getTexture().copyToImage(), key.viewport);
    // The picture is drawn whole, so a layer that shows on only a few pixels
    // (a handful of walls over the floor) costs less drawn tile by tile.
    std::size_t viewportPixels = std::size_t(key.viewport.width) * std::size_t(key.viewport.height);
    bool sparse = coverage.shownPixels * 2 < viewportPixels;
    if (coverage.partial || (!coverage.opaque && sparse))
    {
        // Drawn directly from now on; the picture is not needed.
        picture.reset();
        return;
    }
    mode = coverage.opaque ? Mode::Opaque : Mode::Masked;
}
