#include "render/LayerCache.hpp"

#include "objects/GameObject.hpp"
#include "render/FramebufferCopy.hpp"
#include "render/LayerComponent.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/VertexArray.hpp>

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

std::size_t pixelsOf(sf::Vector2u size)
{
    return std::size_t(size.x) * std::size_t(size.y);
}

} // namespace

bool LayerCache::Key::operator==(const Key& other) const
{
    return viewCentre == other.viewCentre && viewSize == other.viewSize && viewRotation == other.viewRotation &&
           viewport == other.viewport && targetSize == other.targetSize && shown == other.shown &&
           filled == other.filled && (!filled || background == other.background);
}

LayerCache::LayerCache(std::vector<std::shared_ptr<LayerComponent>> layers)
    : layers(std::move(layers)), copier(std::make_unique<FramebufferCopy>())
{
}

LayerCache::~LayerCache() = default;

bool LayerCache::anyShown() const
{
    for (const auto& layer : layers)
    {
        if (layer->owner->active)
            return true;
    }
    return false;
}

std::size_t LayerCache::heldPixels() const
{
    return picture ? pixelsOf(picture->getSize()) : 0;
}

unsigned long LayerCache::blits() const
{
    return copier->blits();
}

LayerCache::Key LayerCache::keyOf(const sf::RenderTarget& target, const sf::Color* background, bool allShown) const
{
    const sf::View& view = target.getView();
    Key key{view.getCenter(), view.getSize(), view.getRotation(), target.getViewport(view), target.getSize(), {},
            background != nullptr, background ? *background : sf::Color::Transparent};
    key.shown.reserve(layers.size());
    for (const auto& layer : layers)
        key.shown.push_back(allShown || layer->owner->active);
    return key;
}

void LayerCache::update(sf::RenderTarget& target, const Key& key, std::size_t pixelAllowance)
{
    if (mode == Mode::Unbuilt || !(key == builtFor))
        build(target, key, pixelAllowance);
}

void LayerCache::prepare(sf::RenderTarget& target, const sf::Color* background, std::size_t pixelAllowance)
{
    update(target, keyOf(target, background, true), pixelAllowance);
}

void LayerCache::draw(sf::RenderTarget& target, std::size_t pixelAllowance)
{
    update(target, keyOf(target, nullptr, false), pixelAllowance);
    if (mode == Mode::Direct)
        drawLayers(target, builtFor.shown);
    else
        putPicture(target, builtFor.viewport, mode == Mode::Masked);
}

void LayerCache::fill(sf::RenderTarget& target, sf::Color background, std::size_t pixelAllowance)
{
    update(target, keyOf(target, &background, false), pixelAllowance);
    if (mode == Mode::Direct)
    {
        target.clear(background);
        drawLayers(target, builtFor.shown);
        return;
    }
    const sf::Vector2u size = builtFor.targetSize;
    const sf::IntRect whole(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    // The quad's way serves a driver without blits.
    if (!copier->copy(*picture, target, whole))
        putPicture(target, whole, false);
}

bool LayerCache::restore(sf::RenderTarget& target, const std::vector<sf::IntRect>& areas)
{
    // Only a picture of the whole frame's bottom, made for this target as it
    // is now, holds what lies under the areas.
    if (mode != Mode::Filled || !(keyOf(target, &builtFor.background, false) == builtFor))
        return false;
    // One draw of the picture's own pixels, unblended, over all the areas:
    // a blit each would make a renderer of many threads stop and wait for
    // each other at every one.
    sf::VertexArray quads(sf::Quads, areas.size() * 4);
    std::size_t vertex = 0;
    for (const sf::IntRect& area : areas)
    {
        const float left = static_cast<float>(area.left);
        const float top = static_cast<float>(area.top);
        const float right = static_cast<float>(area.left + area.width);
        const float bottom = static_cast<float>(area.top + area.height);
        for (const sf::Vector2f corner : {sf::Vector2f(left, top), sf::Vector2f(right, top),
                                          sf::Vector2f(right, bottom), sf::Vector2f(left, bottom)})
            quads[vertex++] = sf::Vertex(corner, corner);
    }
    const sf::View saved = target.getView();
    const sf::Vector2u size = builtFor.targetSize;
    target.setView(sf::View(sf::FloatRect(0, 0, static_cast<float>(size.x), static_cast<float>(size.y))));
    sf::RenderStates states(sf::BlendNone);
    states.texture = &picture->getTexture();
    target.draw(quads, states);
    target.setView(saved);
    return true;
}

void LayerCache::drawLayers(sf::RenderTarget& target, const std::vector<bool>& shown) const
{
    for (std::size_t i = 0; i < layers.size(); ++i)
    {
        if (shown[i])
            layers[i]->draw(target);
    }
}

void LayerCache::putPicture(sf::RenderTarget& target, const sf::IntRect& area, bool blend)
{
    // The picture holds the target's pixels one to one, so its part is drawn
    // under a view of the target's own pixels.
    sf::View saved = target.getView();
    const sf::Vector2u size = builtFor.targetSize;
    target.setView(sf::View(sf::FloatRect(0, 0, static_cast<float>(size.x), static_cast<float>(size.y))));
    sf::Sprite quad(picture->getTexture(), area);
    quad.setPosition(static_cast<float>(area.left), static_cast<float>(area.top));
    sf::RenderStates states = sf::RenderStates::Default;
    if (!blend)
        states.blendMode = sf::BlendNone;
    target.draw(quad, states);
    target.setView(saved);
}

bool LayerCache::showsOnLessThanHalf(const Key& key) const
{
    // Tiles may overlap, so their area is at least what they cover: less
    // than half the view by area is less than half by pixels.
    if (key.viewRotation != 0)
        return false;
    const sf::FloatRect seen(key.viewCentre - key.viewSize * 0.5f, key.viewSize);
    double area = 0;
    for (std::size_t i = 0; i < layers.size(); ++i)
    {
        if (!key.shown[i])
            continue;
        for (const auto& tile : layers[i]->tiles)
        {
            sf::FloatRect part;
            if (tile->getGlobalBounds().intersects(seen, part))
                area += double(part.width) * double(part.height);
        }
    }
    return area * 2 < double(seen.width) * double(seen.height);
}

void LayerCache::build(sf::RenderTarget& target, const Key& key, std::size_t pixelAllowance)
{
    builtFor = key;
    mode = Mode::Direct;
    sf::IntRect whole(0, 0, static_cast<int>(key.targetSize.x), static_cast<int>(key.targetSize.y));
    sf::IntRect area;
    if (!whole.intersects(key.viewport, area) || area != key.viewport || pixelsOf(key.targetSize) > pixelAllowance ||
        showsOnLessThanHalf(key))
    {
        // Drawn directly from now on; the picture is not needed.
        picture.reset();
        return;
    }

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
    // SFML 2.5 remembers per render texture, not per GL context, that it set
    // up its drawing states. A picture made again in a context it never drew
    // in (the window's is new each time the window is made again) would skip
    // that set-up and come out empty.
    picture->resetGLStates();
    picture->setView(target.getView());
    picture->clear(key.filled ? key.background : sf::Color::Transparent);
    drawLayers(*picture, key.shown);
    picture->display();
    if (key.filled)
    {
        // Every pixel is the background's or a layer's over it: exact as it is.
        mode = Mode::Filled;
        return;
    }

    Coverage coverage = coverageOf(picture->getTexture().copyToImage(), key.viewport);
    if (coverage.partial || coverage.shownPixels * 2 < pixelsOf(sf::Vector2u(key.viewport.width, key.viewport.height)))
    {
        picture.reset();
        return;
    }
    mode = coverage.opaque ? Mode::Opaque : Mode::Masked;
}
