#pragma once

#include "render/RenderComponent.hpp"

#include <memory>
#include <vector>

class RigidBodyComponent;

// Every drawable component of the game, kept in drawing order.
class RenderManager
{
public:
    static RenderManager* getInstance();
    // Forgets everything it holds, back to the state it was made in.
    void clear();

    // Appends and re-sorts the whole list; all insertions happen while loading.
    void addDrawable(std::shared_ptr<RenderComponent> component);

    // Ascending draw order; equal draw orders keep no defined order.
    std::vector<std::shared_ptr<RenderComponent>> drawList;
    // Bodies whose colliders the debug view outlines, in the order added.
    std::vector<std::shared_ptr<RigidBodyComponent>> outlineList;
    bool drawColliders = false;

private:
    RenderManager();
};
