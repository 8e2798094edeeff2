#include "render/LayerComponent.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace
{

// The four corners exactly as sf::Sprite places them: positions through the
// sprite's own transform, texture coordinates from its rectangle, so the
// batched picture matches drawing the sprites one by one, pixel for pixel.
void appendQuad(sf::VertexArray& vertices, const sf::Sprite& sprite)
{
    const sf::IntRect& rect = sprite.getTextureRect();
    float width = static_cast<float>(std::abs(rect.width));
    float height = static_cast<float>(std::abs(rect.height));
    float left = static_cast<float>(rect.left);
    float right = left + static_cast<float>(rect.width);
    float top = static_cast<float>(rect.top);
    float bottom = top + static_cast<float>(rect.height);

    const sf::Transform& transform = sprite.getTransform();
    sf::Color color = sprite.getColor();
    sf::Vertex corners[4] = {
        sf::Vertex(transform.transformPoint(0, 0), color, sf::Vector2f(left, top)),
        sf::Vertex(transform.transformPoint(0, height), color, sf::Vector2f(left, bottom)),
        sf::Vertex(transform.transformPoint(width, 0), color, sf::Vector2f(right, top)),
        sf::Vertex(transform.transformPoint(width, height), color, sf::Vector2f(right, bottom)),
    };
    // The same two triangles as the sprite's triangle strip.
    for (int index : {0, 1, 2, 2, 1, 3})
        vertices.append(corners[index]);
}

// True when every tile covers a cell of one grid of its own size, so no two
// tiles overlap and the order between textures cannot show.
bool tilesShareOneGrid(const std::vector<std::shared_ptr<sf::Sprite>>& tiles)
{
    if (tiles.empty())
        return true;
    const sf::FloatRect first = tiles.front()->getGlobalBounds();
    for (const auto& tile : tiles)
    {
        const sf::FloatRect bounds = tile->getGlobalBounds();
        if (bounds.width != first.width || bounds.height != first.height)
            return false;
        float columns = (bounds.left - first.left) / first.width;
        float rows = (bounds.top - first.top) / first.height;
        if (columns != std::floor(columns) || rows != std::floor(rows))
            return false;
    }
    return true;
}

} // namespace

LayerComponent::LayerComponent(int drawOrder, std::shared_ptr<GameObject> owner,
                               std::vector<std::shared_ptr<sf::Sprite>> tiles)
    : RenderComponent(drawOrder, std::move(owner)), tiles(std::move(tiles))
{
    // Tiles in distinct cells of one grid never overlap, so grouping them by
    // texture does not change what covers what. Tiles that may overlap (larger
    // than the grid, or moved off it) keep their order: a texture change
    // starts a new batch.
    const bool groupByTexture = tilesShareOneGrid(this->tiles);
    for (const auto& tile : this->tiles)
    {
        const sf::Texture* texture = tile->getTexture();
        TextureBatch* batch = nullptr;
        if (groupByTexture)
        {
            for (auto& existing : batches)
            {
                if (existing.texture == texture)
                    batch = &existing;
            }
        }
        else if (!batches.empty() && batches.back().texture == texture)
        {
            batch = &batches.back();
        }
        if (!batch)
        {
            batches.push_back(TextureBatch{texture, sf::VertexArray(sf::Triangles)});
            batch = &batches.back();
        }
        appendQuad(batch->vertices, *tile);
    }
}

void LayerComponent::draw(sf::RenderTarget& target)
{
    for (const auto& batch : batches)
    {
        sf::RenderStates states = sf::RenderStates::Default;
        states.texture = batch.texture;
        target.draw(batch.vertices, states);
    }
}
