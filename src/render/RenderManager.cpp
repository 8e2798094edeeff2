#include "render/RenderManager.hpp"

#include "core/Debug.hpp"
#include "objects/GameObject.hpp"
#include "render/LayerCache.hpp"
#include "render/LayerComponent.hpp"
#include "render/PictureComponent.hpp"
#include "render/RenderComponent.hpp"
#include "render/SpriteComponent.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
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
    plannedFrom.clear();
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

const sf::Color RenderManager::frameBackground(0, 0, 0, 255);

bool RenderManager::shows(const PlannedDrawable& step) const
{
    return step.layers ? step.layers->anyShown() : step.component->owner->active;
}

void RenderManager::draw(sf::RenderTarget& target)
{
    if (!planMatchesDrawList())
        rebuildPlan();
    drawSteps(target, 0);
}

void RenderManager::drawFrame(sf::RenderTarget& target)
{
    if (!planMatchesDrawList())
        rebuildPlan();
    std::size_t first = 0;
    while (first < plan.size() && !shows(plan[first]))
    {
        if (plan[first].picture)
            plan[first].picture->release();
        ++first;
    }
    if (first < plan.size() && plan[first].layers)
    {
        plan[first].layers->fill(target, frameBackground, pixelAllowanceFor(plan[first].layers));
        ++first;
    }
    else
        target.clear(frameBackground);
    drawSteps(target, first);
}

void RenderManager::drawSteps(sf::RenderTarget& target, std::size_t first)
{
    for (std::size_t i = first; i < plan.size(); ++i)
    {
        const PlannedDrawable& step = plan[i];
        if (step.layers)
        {
            if (!step.layers->anyShown())
                continue;
            batch.flush(target);
            step.layers->draw(target, pixelAllowanceFor(step.layers));
            continue;
        }
        if (!step.component->owner->active)
        {
            if (step.picture)
                step.picture->release();
            continue;
        }
        if (step.picture)
        {
            step.picture->makeResident();
            // A file that could not be decoded shows nothing, as an empty
            // texture would.
            if (!step.picture->isResident())
                continue;
        }
        if (step.sprite)
        {
            if (step.sprite->sprite)
                batch.add(*step.sprite->sprite, target);
            continue;
        }
        // Anything else lies over the sprites before it.
        batch.flush(target);
        step.component->draw(target);
    }
    batch.flush(target);
}

void RenderManager::prepareLayers(sf::RenderTarget& target)
{
    if (!planMatchesDrawList())
        rebuildPlan();
    // Play shows none of the screens' pictures, so layers that only they
    // come before are the bottom of its frame.
    bool atBottom = true;
    for (const PlannedDrawable& step : plan)
    {
        if (step.layers)
            step.layers->prepare(target, atBottom ? &frameBackground : nullptr, pixelAllowanceFor(step.layers));
        atBottom = atBottom && step.picture;
    }
}

unsigned long RenderManager::backgroundBlits() const
{
    unsigned long blits = 0;
    for (const auto& cache : layerCaches)
        blits += cache->blits();
    return blits;
}

std::size_t RenderManager::layerPictures() const
{
    std::size_t pictures = 0;
    for (const auto& cache : layerCaches)
        pictures += cache->heldPixels() > 0;
    return pictures;
}

std::size_t RenderManager::pixelAllowanceFor(const LayerCache* cache) const
{
    std::size_t others = 0;
    for (const auto& other : layerCaches)
    {
        if (other.get() != cache)
            others += other->heldPixels();
    }
    return others < cachedPixelBudget ? cachedPixelBudget - others : 0;
}

bool RenderManager::planMatchesDrawList() const
{
    if (plannedFrom.size() != drawList.size())
        return false;
    for (std::size_t i = 0; i < plannedFrom.size(); ++i)
    {
        if (plannedFrom[i] != drawList[i].get())
            return false;
    }
    return true;
}

void RenderManager::rebuildPlan()
{
    plan.clear();
    plannedFrom.clear();
    plannedFrom.reserve(drawList.size());
    // A run of layers the same as before keeps its cache and picture.
    std::vector<std::unique_ptr<LayerCache>> previousCaches = std::move(layerCaches);
    layerCaches.clear();
    std::vector<std::shared_ptr<LayerComponent>> run;
    auto endRun = [&] {
        if (run.empty())
            return;
        std::unique_ptr<LayerCache> cache;
        for (auto& previous : previousCaches)
        {
            if (previous && previous->layers == run)
                cache = std::move(previous);
        }
        if (!cache)
            cache = std::make_unique<LayerCache>(run);
        PlannedDrawable step;
        step.component = run.front().get();
        step.layers = cache.get();
        plan.push_back(step);
        layerCaches.push_back(std::move(cache));
        run.clear();
    };

    for (const auto& component : drawList)
    {
        plannedFrom.push_back(component.get());
        // Only the exact classes: a subclass may draw in its own way.
        const std::type_info& type = typeid(*component);
        if (type == typeid(LayerComponent))
        {
            auto layer = std::static_pointer_cast<LayerComponent>(component);
            // An empty layer draws nothing, and costs nothing.
            if (!layer->batches.empty())
                run.push_back(std::move(layer));
            continue;
        }
        endRun();
        PlannedDrawable step;
        step.component = component.get();
        if (type == typeid(SpriteComponent))
        {
            step.sprite = static_cast<SpriteComponent*>(component.get());
        }
        else if (type == typeid(PictureComponent))
        {
            step.picture = static_cast<PictureComponent*>(component.get());
            step.sprite = step.picture;
        }
        plan.push_back(step);
    }
    endRun();
}
