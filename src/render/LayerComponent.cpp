#include "render/LayerComponent.hpp"

#include "render/SpriteBatch.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{

constexpr std::size_t verticesPerTile = SpriteBatch::verticesPerSprite;

// Written from `first` on, into room made beforehand.
void writeQuad(sf::VertexArray& vertices, std::size_t first, const sf::Sprite& sprite)
{
    for (const sf::Vertex& vertex : SpriteBatch::quadOf(sprite))
        vertices[first++] = vertex;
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
    std::vector<std::size_t> batchOfTile;
    batchOfTile.reserve(this->tiles.size());
    std::vector<std::size_t> tilesInBatch;
    for (const auto& tile : this->tiles)
    {
        const sf::Texture* texture = tile->getTexture();
        std::size_t batch = groupByTexture || batches.empty() ? 0 : batches.size() - 1;
        while (batch < batches.size() && batches[batch].texture != texture)
            ++batch;
        if (batch == batches.size())
        {
            batches.push_back(TextureBatch{texture, sf::VertexArray(sf::Quads)});
            tilesInBatch.push_back(0);
        }
        batchOfTile.push_back(batch);
        ++tilesInBatch[batch];
    }

    // Each batch gets exactly the room it needs: a big layer grown by
    // doubling would hold up to twice its vertices, and more while it moves.
    for (std::size_t batch = 0; batch < batches.size(); ++batch)
        batches[batch].vertices.resize(tilesInBatch[batch] * verticesPerTile);
    std::vector<std::size_t> written(batches.size(), 0);
    for (std::size_t i = 0; i < this->tiles.size(); ++i)
    {
        std::size_t batch = batchOfTile[i];
        writeQuad(batches[batch].vertices, written[batch], *this->tiles[i]);
        written[batch] += verticesPerTile;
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
