#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <memory>
#include <vector>

class FramebufferCopy;
class LayerComponent;

// Puts tile layers that follow each other in drawing order, and never change,
// on screen as one picture: the layers are drawn once into a texture of the
// target's pixels under the target's view, and that picture is put on screen
// from then on. A change of the view, of the target's size or of which layers
// are shown draws it again.
//
// At the bottom of a frame the picture starts from the frame's clear colour,
// so it holds exactly what clearing the target and drawing the layers would
// leave, see-through tiles and all, and it replaces the clear: it is copied
// onto the whole target, by a framebuffer blit where the driver has one.
//
// Over other drawing the picture is used only where that is exact: layers
// that leave every pixel fully covered or untouched (alpha 0 or 255
// everywhere) are cached, and drawn without blending when they are opaque all
// over. Layers with see-through pixels are drawn as they are every frame,
// since blending them through a cached picture would round their colours
// differently.
//
// Layers that show on less than half of the view cost less drawn tile by tile
// than as a whole picture, and are never cached; neither are layers whose
// picture would take more pixels than they are allowed (the allowance leaves
// out the cache's own picture).
class LayerCache
{
public:
    explicit LayerCache(std::vector<std::shared_ptr<LayerComponent>> layers);
    ~LayerCache();

    // Whether any of the layers is shown (its owner active).
    bool anyShown() const;

    // Draws the shown layers over what the target holds.
    void draw(sf::RenderTarget& target, std::size_t pixelAllowance);
    // Leaves the whole target as clearing it to `background` and drawing the
    // shown layers would.
    void fill(sf::RenderTarget& target, sf::Color background, std::size_t pixelAllowance);
    // Puts back the areas (target pixels from the top left) as fill left
    // them, from the picture of the last fill; false when there is no such
    // picture for the target as it is now.
    bool restore(sf::RenderTarget& target, const std::vector<sf::IntRect>& areas);
    // Makes the picture that draw (without a background) or fill (with one)
    // would use for the target's current view with every layer shown, without
    // drawing anything.
    void prepare(sf::RenderTarget& target, const sf::Color* background, std::size_t pixelAllowance);

    // The pixels of the picture it holds, 0 when it holds none.
    std::size_t heldPixels() const;
    // Whether the latest draw or fill came from the cached picture.
    bool isCached() const { return mode != Mode::Direct; }
    bool isOpaque() const { return mode == Mode::Opaque || mode == Mode::Filled; }
    // The copies made by a framebuffer blit so far.
    unsigned long blits() const;

    const std::vector<std::shared_ptr<LayerComponent>> layers;

private:
    enum class Mode
    {
        Unbuilt,
        Direct,
        Masked,
        Opaque,
        Filled,
    };

    // What the cached picture was drawn for.
    struct Key
    {
        sf::Vector2f viewCentre;
        sf::Vector2f viewSize;
        float viewRotation = 0;
        sf::IntRect viewport;
        sf::Vector2u targetSize;
        std::vector<bool> shown;
        bool filled = false;
        sf::Color background;

        bool operator==(const Key& other) const;
    };

    Key keyOf(const sf::RenderTarget& target, const sf::Color* background, bool allShown) const;
    void update(sf::RenderTarget& target, const Key& key, std::size_t pixelAllowance);
    void build(sf::RenderTarget& target, const Key& key, std::size_t pixelAllowance);
    bool showsOnLessThanHalf(const Key& key) const;
    void drawLayers(sf::RenderTarget& target, const std::vector<bool>& shown) const;
    // Puts the picture's pixels onto the same pixels of the target.
    void putPicture(sf::RenderTarget& target, const sf::IntRect& area, bool blend);

    Mode mode = Mode::Unbuilt;
    Key builtFor;
    std::unique_ptr<sf::RenderTexture> picture;
    std::unique_ptr<FramebufferCopy> copier;
};
