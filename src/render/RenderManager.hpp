#pragma once

#include "render/RenderComponent.hpp"
#include "render/SpriteBatch.hpp"

#include <SFML/Graphics/Color.hpp>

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
    void drawFrame(sf::RenderTarget& target);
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

    bool planMatchesDrawList() const;
    void rebuildPlan();
    bool shows(const PlannedDrawable& step) const;
    void drawSteps(sf::RenderTarget& target, std::size_t first);
    // The pixels a cache may hold beside the pictures of all the others.
    std::size_t pixelAllowanceFor(const LayerCache* cache) const;

    std::vector<PlannedDrawable> plan;
    // The draw list the plan was made from.
    std::vector<const RenderComponent*> plannedFrom;
    // One per run of layers in the plan; each keeps its layers alive.
    std::vector<std::unique_ptr<LayerCache>> layerCaches;
    SpriteBatch batch;
};
