#include "render/RenderManager.hpp"

#include "core/Debug.hpp"
#include "objects/GameObject.hpp"
#include "render/AnimatedTilesComponent.hpp"
#include "render/LayerCache.hpp"
#include "render/LayerComponent.hpp"
#include "render/PictureComponent.hpp"
#include "render/RectUnion.hpp"
#include "render/RenderComponent.hpp"
#include "render/SpriteComponent.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <functional>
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
    drawnFrame = DrawnFrame();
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

namespace
{

// Changed areas are drawn again in whole cells of this many pixels: fewer,
// larger areas cost fewer blits and draws than one per moving thing.
constexpr int cellSize = 32;
// Each changed part costs a blit, a draw of the layers over it and a copy to
// the screen (a round trip to the X server): beyond this many, the two parts
// whose union grows least are joined.
constexpr std::size_t mostChangedParts = 12;
// Rasterising rounds to whole pixels: a pixel of margin on each side holds
// every pixel a primitive inside the bounds can touch.
constexpr int roundingMargin = 2;

// The target pixels that a world rectangle covers under the target's view,
// with the margin, clipped to the target; empty when it lies outside.
sf::IntRect pixelsOf(const sf::RenderTarget& target, const sf::FloatRect& world)
{
    const sf::Vector2f corners[4] = {{world.left, world.top},
                                     {world.left + world.width, world.top},
                                     {world.left, world.top + world.height},
                                     {world.left + world.width, world.top + world.height}};
    sf::Vector2i low = target.mapCoordsToPixel(corners[0]);
    sf::Vector2i high = low;
    for (const sf::Vector2f& corner : corners)
    {
        const sf::Vector2i pixel = target.mapCoordsToPixel(corner);
        low = sf::Vector2i(std::min(low.x, pixel.x), std::min(low.y, pixel.y));
        high = sf::Vector2i(std::max(high.x, pixel.x), std::max(high.y, pixel.y));
    }
    const sf::IntRect area(low.x - roundingMargin, low.y - roundingMargin, high.x - low.x + 2 * roundingMargin,
                           high.y - low.y + 2 * roundingMargin);
    const sf::IntRect whole(0, 0, static_cast<int>(target.getSize().x), static_cast<int>(target.getSize().y));
    sf::IntRect inside;
    return whole.intersects(area, inside) ? inside : sf::IntRect();
}

long long areaOf(const sf::IntRect& area)
{
    return static_cast<long long>(area.width) * area.height;
}

// The cells any of the areas touch, as few rectangles: runs of cells along
// each row, and runs of equal width stacked row on row.
std::vector<sf::IntRect> cellsOf(const std::vector<sf::IntRect>& areas, sf::Vector2u targetSize)
{
    const int columns = (static_cast<int>(targetSize.x) + cellSize - 1) / cellSize;
    const int rows = (static_cast<int>(targetSize.y) + cellSize - 1) / cellSize;
    std::vector<bool> marked(std::size_t(columns) * std::size_t(rows), false);
    const sf::IntRect whole(0, 0, static_cast<int>(targetSize.x), static_cast<int>(targetSize.y));
    for (const sf::IntRect& given : areas)
    {
        sf::IntRect area;
        if (!whole.intersects(given, area) || area.width <= 0 || area.height <= 0)
            continue;
        const int lastColumn = std::min(columns - 1, (area.left + area.width - 1) / cellSize);
        const int lastRow = std::min(rows - 1, (area.top + area.height - 1) / cellSize);
        for (int row = area.top / cellSize; row <= lastRow; ++row)
        {
            for (int column = area.left / cellSize; column <= lastColumn; ++column)
                marked[std::size_t(row) * std::size_t(columns) + std::size_t(column)] = true;
        }
    }

    std::vector<sf::IntRect> merged;
    // The runs of the row above, by their index in `merged`, that may grow.
    std::vector<std::size_t> growing;
    for (int row = 0; row < rows; ++row)
    {
        std::vector<std::size_t> grown;
        for (int column = 0; column < columns;)
        {
            if (!marked[std::size_t(row) * std::size_t(columns) + std::size_t(column)])
            {
                ++column;
                continue;
            }
            int end = column;
            while (end < columns && marked[std::size_t(row) * std::size_t(columns) + std::size_t(end)])
                ++end;
            const sf::IntRect run(column * cellSize, row * cellSize, (end - column) * cellSize, cellSize);
            bool stacked = false;
            for (std::size_t index : growing)
            {
                sf::IntRect& above = merged[index];
                if (above.left == run.left && above.width == run.width)
                {
                    above.height += cellSize;
                    grown.push_back(index);
                    stacked = true;
                    break;
                }
            }
            if (!stacked)
            {
                merged.push_back(run);
                grown.push_back(merged.size() - 1);
            }
            column = end;
        }
        growing = grown;
    }
    while (merged.size() > mostChangedParts)
    {
        std::size_t first = 0;
        std::size_t second = 1;
        long long leastGrowth = -1;
        for (std::size_t a = 0; a < merged.size(); ++a)
        {
            for (std::size_t b = a + 1; b < merged.size(); ++b)
            {
                const sf::IntRect joined = unionOf(merged[a], merged[b]);
                const long long growth = areaOf(joined) - areaOf(merged[a]) - areaOf(merged[b]);
                if (leastGrowth < 0 || growth < leastGrowth)
                {
                    leastGrowth = growth;
                    first = a;
                    second = b;
                }
            }
        }
        merged[first] = unionOf(merged[first], merged[second]);
        merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(second));
    }
    // The last row and column of cells may reach past the target.
    for (sf::IntRect& area : merged)
        whole.intersects(area, area);
    return merged;
}

// GL counts rows from the bottom.
void clipTo(const sf::RenderTarget& target, const sf::IntRect& area)
{
    glScissor(area.left, static_cast<GLint>(target.getSize().y) - (area.top + area.height), area.width, area.height);
}

} // namespace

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

std::size_t RenderManager::firstShownStep()
{
    std::size_t first = 0;
    while (first < plan.size() && !shows(plan[first]))
    {
        if (plan[first].picture)
            plan[first].picture->release();
        ++first;
    }
    return first;
}

void RenderManager::drawFrame(sf::RenderTarget& target, const std::vector<sf::IntRect>& overlayAreas)
{
    if (!planMatchesDrawList())
        rebuildPlan();
    std::size_t first = firstShownStep();
    drawnFrame = describeFrame(target, first, overlayAreas);
    if (first < plan.size() && plan[first].layers)
    {
        plan[first].layers->fill(target, frameBackground, pixelAllowanceFor(plan[first].layers));
        ++first;
    }
    else
        target.clear(frameBackground);
    drawSteps(target, first);
}

bool RenderManager::drawChanges(sf::RenderTarget& target, const std::vector<sf::IntRect>& overlayAreas,
                                std::vector<sf::IntRect>& changed)
{
    changed.clear();
    if (!drawnFrame.valid || !planMatchesDrawList())
        return false;
    const std::size_t bottom = firstShownStep();
    DrawnFrame now = describeFrame(target, bottom, overlayAreas);
    if (!now.valid || bottom == plan.size() || !plan[bottom].layers || now.targetSize != drawnFrame.targetSize ||
        now.viewCentre != drawnFrame.viewCentre || now.viewSize != drawnFrame.viewSize ||
        now.viewport != drawnFrame.viewport || now.fixedShown != drawnFrame.fixedShown)
        return false;

    std::vector<sf::IntRect> areas = drawnFrame.movingAreas;
    areas.insert(areas.end(), now.movingAreas.begin(), now.movingAreas.end());
    changed = cellsOf(areas, now.targetSize);
    if (!plan[bottom].layers->restore(target, changed))
    {
        changed.clear();
        drawnFrame.valid = false;
        return false;
    }
    drawSteps(target, bottom + 1, &changed);
    drawnFrame = now;
    return true;
}

void RenderManager::forgetFrame()
{
    drawnFrame.valid = false;
}

RenderManager::DrawnFrame RenderManager::describeFrame(const sf::RenderTarget& target, std::size_t bottom,
                                                       const std::vector<sf::IntRect>& overlayAreas) const
{
    DrawnFrame frame;
    frame.valid = true;
    frame.targetSize = target.getSize();
    const sf::View& view = target.getView();
    frame.viewCentre = view.getCenter();
    frame.viewSize = view.getSize();
    frame.viewport = view.getViewport();
    frame.fixedShown.reserve(plan.size());
    frame.movingAreas = overlayAreas;
    std::vector<sf::FloatRect> areas;
    for (std::size_t i = 0; i < plan.size(); ++i)
    {
        const PlannedDrawable& step = plan[i];
        const bool shown = shows(step);
        // The bottom and the layers over it never move; anything else shown
        // must say where it draws. What is not shown draws nowhere: the
        // pool's thousands of bullets are off most of the time.
        areas.clear();
        const bool moves = shown && i > bottom && !step.layers && step.component->drawnAreas(areas);
        frame.fixedShown.push_back(!moves && shown);
        if (moves && shown)
        {
            for (const sf::FloatRect& area : areas)
                frame.movingAreas.push_back(pixelsOf(target, area));
        }
        else if (shown && i > bottom && !step.layers)
            frame.valid = false;
    }
    return frame;
}

void RenderManager::drawSteps(sf::RenderTarget& target, std::size_t first, const std::vector<sf::IntRect>* clip)
{
    for (std::size_t i = first; i < plan.size(); ++i)
    {
        const PlannedDrawable& step = plan[i];
        if (step.layers)
        {
            if (!step.layers->anyShown())
                continue;
            batch.flush(target);
            // Layers do not move: drawn again only where what lies under or
            // over them was put back.
            drawClipped(target, clip, [&] { step.layers->draw(target, pixelAllowanceFor(step.layers)); });
            continue;
        }
        if (step.animated)
        {
            if (!step.component->owner->active)
                continue;
            batch.flush(target);
            // Outside the areas its tiles show the frame already drawn, under
            // what may lie over them.
            drawClipped(target, clip, [&] { step.component->draw(target); });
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

void RenderManager::drawClipped(sf::RenderTarget& target, const std::vector<sf::IntRect>* clip,
                                const std::function<void()>& draw)
{
    if (!clip)
    {
        draw();
        return;
    }
    if (!target.setActive(true))
        return;
    glEnable(GL_SCISSOR_TEST);
    for (const sf::IntRect& area : *clip)
    {
        clipTo(target, area);
        draw();
    }
    glDisable(GL_SCISSOR_TEST);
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
        if (type == typeid(AnimatedTilesComponent))
        {
            step.animated = true;
        }
        else if (type == typeid(SpriteComponent))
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
