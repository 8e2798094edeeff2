#include "render/RenderManager.hpp"

#include "core/Debug.hpp"
#include "objects/GameObject.hpp"
#include "render/LayerCache.hpp"
#include "render/LayerComponent.hpp"
#include "render/PictureComponent.hpp"
#include "render/RenderComponent.hpp"
#include "render/SpriteComponent.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <typeinfo>
#include <utility>

RenderManager::RenderManager()
{
    Debug::log<RenderManager>("Constructed", LogLevel::Info);
}

RenderManager::~RenderManager() = default;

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
    plan.clear();
    layerCaches.clear();
    batch = SpriteBatch();
}

void RenderManager::addDrawable(std::shared_ptr<RenderComponent> component)
{
    int drawOrder = component->drawOrder;
    auto position = std::upper_bound(drawList.begin(), drawList.end(), drawOrder,
                                     [](int order, const std::shared_ptr<RenderComponent>& other) {
                                         return order < other->drawOrder;
                                     });
    drawList.insert(position, std::move(component));
}

void RenderManager::draw(sf::RenderTarget& target)
{
    if (!planMatchesDrawList())
        rebuildPlan();

    for (const PlannedDrawable& entry : plan)
    {
        if (!entry.component->owner->active)
        {
            if (entry.picture)
                entry.picture->release();
            continue;
        }
        if (entry.picture)
        {
            entry.picture->makeResident();
            // A file that could not be decoded shows nothing, as an empty
            // texture would.
            if (!entry.picture->isResident())
                continue;
        }
        if (entry.sprite)
        {
            if (entry.sprite->sprite)
                batch.add(*entry.sprite->sprite, target);
            continue;
        }
        // Anything else lies over the sprites before it.
        batch.flush(target);
        if (entry.layer)
            entry.layer->draw(target);
        else
            entry.component->draw(target);
    }
    batch.flush(target);
}

void RenderManager::prepareLayers(sf::RenderTarget& target)
{
    if (!planMatchesDrawList())
        rebuildPlan();
    for (const PlannedDrawable& entry : plan)
    {
        if (entry.layer)
            entry.layer->prepare(target);
    }
}

bool RenderManager::planMatchesDrawList() const
{
    if (plan.size() != drawList.size())
        return false;
    for (std::size_t i = 0; i < plan.size(); ++i)
    {
        if (plan[i].component != drawList[i].get())
            return false;
    }
    return true;
}

void RenderManager::rebuildPlan()
{
    plan.clear();
    plan.reserve(drawList.size());
    for (const auto& component : drawList)
    {
        PlannedDrawable entry;
        entry.component = component.get();
        // Only the exact classes: a subclass may draw in its own way.
        const std::type_info& type = typeid(*component);
        if (type == typeid(SpriteComponent))
        {
            entry.sprite = static_cast<SpriteComponent*>(component.get());
        }
        else if (type == typeid(PictureComponent))
        {
            entry.picture = static_cast<PictureComponent*>(component.get());
            entry.sprite = entry.picture;
        }
        else if (type == typeid(LayerComponent))
        {
            std::unique_ptr<LayerCache>& cache = layerCaches[component.get()];
            if (!cache)
                cache = std::make_unique<LayerCache>(component);
            entry.layer = cache.get();
        }
        plan.push_back(entry);
    }
}
