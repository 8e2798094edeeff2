#pragma once

#include "render/RenderComponent.hpp"

#include <memory>
#include <vector>

class RigidBodyComponent;

// Placeholder until drawing lands.
class RenderManager
{
public:
    static RenderManager* getInstance()
    {
        static RenderManager instance;
        return &instance;
    }

    std::vector<std::shared_ptr<RenderComponent>> drawList;
    std::vector<std::shared_ptr<RigidBodyComponent>> outlineList;
    bool drawColliders = false;
};
