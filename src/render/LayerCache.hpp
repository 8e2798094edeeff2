#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>

class RenderComponent;

// Puts a drawable that never changes (a tile layer) on screen as one quad:
// the drawable is drawn once into a texture of the target's pixels under the
// target's view, and that picture is drawn from then on. A change of the
// view or of the target's size draws it again.
//
// The picture is copied only where that is exact: a layer that covers every
// pixel it touches fully (alpha 0 or 255 everywhere) is cached, and drawn
// without blending when it is opaque all over. A layer with see-through
// pixels is drawn as it is every frame, since blending it through a cached
// picture would round its colours differently; so is a layer that shows on
// less than half the screen, which costs less drawn tile by tile than as one
// full-screen picture.
class LayerCache
{
public:
    explicit LayerCache(std::shared_ptr<RenderComponent> layer);

    void draw(sf::RenderTarget& target);
    // Makes the picture for the target's current view now, if it is not
    // made yet, without drawing anything.
    void prepare(sf::RenderTarget& target);

    // Whether the latest draw came from the cached picture.
    bool isCached() const { return mode != Mode::Direct; }
    bool isOpaque() const { return mode == Mode::Opaque; }

private:
    enum class Mode
    {
        Unbuilt,
        Direct,
        Masked,
        Opaque,
    };

    // What the cached picture was drawn for.
    struct Key
    {
        sf::Vector2f viewCentre;
        sf::Vector2f viewSize;
        float viewRotation = 0;
        sf::IntRect viewport;
        sf::Vector2u targetSize;

        bool operator==(const Key& other) const;
    };

    static Key keyOf(const sf::RenderTarget& target);
    void build(sf::RenderTarget& target, const Key& key);

    std::shared_ptr<RenderComponent> layer;
    Mode mode = Mode::Unbuilt;
    Key builtFor;
    std::unique_ptr<sf::RenderTexture> picture;
};
