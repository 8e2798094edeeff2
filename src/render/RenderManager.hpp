#pragma once

#include "render/RenderComponent.hpp"
#include "render/SpriteBatch.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <memory>
#include <vector>

namespace sf
{
class RenderTarget;
}

class LayerCache;
class PictureComponent;
class RigidBodyComponent;
class SpriteComponent;

// Every drawable component of the game, kept in drawing order.
class RenderManager
{
public:
    static RenderManager* getInstance();
    // Forgets everything it holds, back to the state it was made in.
    void clear();

    // Inserts after every component of the same or a lower draw order, so
    // the list stays sorted without sorting it again: loading adds thousands
    // of bullets one by one. All insertions happen while loading.
    void addDrawable(std::shared_ptr<RenderComponent> component);

    // Draws the components of active owners in list order. Plain sprites
    // that follow each other and share a texture go out as one batch; tile
    // layers that follow each other come from one cached picture; empty
    // layers are skipped; full-screen pictures hold a texture only while they
    // are drawn. On a target of its own pixels the picture is the same as
    // calling draw on each component in turn.
    void draw(sf::RenderTarget& target);
    // A whole frame's drawing: the same picture as clearing the target to
    // frameBackground and drawing. When tile layers are the first thing
    // shown, their picture is copied over the whole target instead of the
    // clear and the layers, and only what lies over them is drawn.
    // `overlayAreas` are the target pixels that the caller draws over the
    // frame (the GUI), for the next drawChanges.
    void drawFrame(sf::RenderTarget& target, const std::vector<sf::IntRect>& overlayAreas = {});
    // Draws only what changed since the frame before, onto a target that
    // still holds that frame as drawFrame or drawChanges left it: where
    // anything that moves stood then or stands now (sprites, particles,
    // gauges, and the caller's overlay areas then and now), the bottom
    // layers' picture is put back and everything over it is drawn again,
    // the layers among it only inside those areas. The target then holds the
    // same picture as after drawFrame. `changed` gets the areas drawn (target
    // pixels from the top left), for the caller to draw its overlay and
    // present. False, with nothing drawn, when the frame cannot be drawn so:
    // no frame before it, another target size or view, a layer, picture or
    // component without known bounds shown or hidden since, or no blit.
    bool drawChanges(sf::RenderTarget& target, const std::vector<sf::IntRect>& overlayAreas,
                     std::vector<sf::IntRect>& changed);
    // The target no longer holds the last frame drawn (it was swapped away).
    void forgetFrame();
    // Makes the tile layers' pictures for the target's current view, as play
    // shows them (every layer shown, the screens' full-screen pictures not),
    // so the first frame that shows them need not: for the idle time of a
    // still screen. Cheap once they are made.
    void prepareLayers(sf::RenderTarget& target);

    // The layers' pictures copied by a framebuffer blit so far.
    unsigned long backgroundBlits() const;
    // The pictures the layers are drawn from now.
    std::size_t layerPictures() const;

    // Every frame starts from opaque black.
    static const sf::Color frameBackground;
    // The layers' pictures together hold at most this many pixels (four of
    // 3840 x 2160, 127 MiB); layers beyond it are drawn tile by tile.
    static constexpr std::size_t cachedPixelBudget = std::size_t(4) * 3840 * 2160;

    // Ascending draw order; equal draw orders keep no defined order.
    std::vector<std::shared_ptr<RenderComponent>> drawList;
    // Bodies whose colliders the debug view outlines, in the order added.
    std::vector<std::shared_ptr<RigidBodyComponent>> outlineList;
    bool drawColliders = false;

private:
    RenderManager();
    ~RenderManager();

    // How drawList is drawn, one step per component, or per run of tile
    // layers that follow each other; rebuilt whenever drawList is no longer
    // the list it was made from.
    struct PlannedDrawable
    {
        RenderComponent* component = nullptr;
        SpriteComponent* sprite = nullptr;
        PictureComponent* picture = nullptr;
        LayerCache* layers = nullptr;
    };

    // What a frame drawn showed, for drawing only its changes next time.
    struct DrawnFrame
    {
        bool valid = false;
        sf::Vector2u targetSize;
        sf::Vector2f viewCentre;
        sf::Vector2f viewSize;
        sf::FloatRect viewport;
        // Per step of the plan: shown or not, for the steps without bounds.
        std::vector<bool> fixedShown;
        // Target pixels of what moves and of the caller's overlay.
        std::vector<sf::IntRect> movingAreas;
    };

    bool planMatchesDrawList() const;
    void rebuildPlan();
    bool shows(const PlannedDrawable& step) const;
    // The first step that shows anything, releasing the pictures before it.
    std::size_t firstShownStep();
    // What this frame shows, as drawnFrame keeps it; invalid when a shown
    // step has no known bounds.
    DrawnFrame describeFrame(const sf::RenderTarget& target, std::size_t bottom,
                             const std::vector<sf::IntRect>& overlayAreas) const;
    // Draws the steps from `first` on; with `clip`, layers only inside it.
    void drawSteps(sf::RenderTarget& target, std::size_t first, const std::vector<sf::IntRect>* clip = nullptr);
    // The pixels a cache may hold beside the pictures of all the others.
    std::size_t pixelAllowanceFor(const LayerCache* cache) const;

    std::vector<PlannedDrawable> plan;
    // The draw list the plan was made from.
    std::vector<const RenderComponent*> plannedFrom;
    // One per run of layers in the plan; each keeps its layers alive.
    std::vector<std::unique_ptr<LayerCache>> layerCaches;
    SpriteBatch batch;
    DrawnFrame drawnFrame;
};
