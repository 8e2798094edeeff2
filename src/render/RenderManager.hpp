#pragma once

#include "render/RenderComponent.hpp"
#include "render/SpriteBatch.hpp"

#include <memory>
#include <unordered_map>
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
    // layers come from their cached pictures; full-screen pictures hold a
    // texture only while they are drawn. The picture is the same as calling
    // draw on each component in turn.
    void draw(sf::RenderTarget& target);
    // Makes the tile layers' pictures for the target's current view, so the
    // first frame that shows them need not: for the idle time of a still
    // screen. Cheap once they are made.
    void prepareLayers(sf::RenderTarget& target);

    // Ascending draw order; equal draw orders keep no defined order.
    std::vector<std::shared_ptr<RenderComponent>> drawList;
    // Bodies whose colliders the debug view outlines, in the order added.
    std::vector<std::shared_ptr<RigidBodyComponent>> outlineList;
    bool drawColliders = false;

private:
    RenderManager();
    ~RenderManager();

    // How each entry of drawList is drawn; rebuilt whenever drawList is no
    // longer the list it was made from.
    struct PlannedDrawable
    {
        RenderComponent* component = nullptr;
        SpriteComponent* sprite = nullptr;
        PictureComponent* picture = nullptr;
        LayerCache* layer = nullptr;
    };

    bool planMatchesDrawList() const;
    void rebuildPlan();

    std::vector<PlannedDrawable> plan;
    // One per tile layer ever drawn; each keeps its layer alive, so a key
    // never stands for another component.
    std::unordered_map<const RenderComponent*, std::unique_ptr<LayerCache>> layerCaches;
    SpriteBatch batch;
};
