#include "render/RenderManager.hpp"

#include "core/Debug.hpp"
#include "render/RenderComponent.hpp"

#include <algorithm>
#include <utility>

RenderManager::RenderManager()
{
    Debug::log<RenderManager>("Constructed", LogLevel::Info);
}

RenderManager* RenderManager::getInstance()
{
    static RenderManager instance;
    return &instance;
}

void RenderManager::clear()
{
    drawList.clear();
    outlineList.clear();
    drawColliders = false;
}

void RenderManager::addDrawable(std::shared_ptr<RenderComponent> component)
{
    drawList.push_back(std::move(component));
    std::sort(drawList.begin(), drawList.end(),
              [](const std::shared_ptr<RenderComponent>& a, const std::shared_ptr<RenderComponent>& b) {
                  return a->drawOrder < b->drawOrder;
              });
}
