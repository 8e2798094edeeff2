#pragma once

#include "render/RenderComponent.hpp"

#include <SFML/Graphics/VertexArray.hpp>

#include <memory>
#include <vector>

namespace sf
{
class Sprite;
class Texture;
} // namespace sf

// A tile layer of the map. It keeps one sprite per non-empty cell, but puts
// the layer on screen with one draw call per tileset texture.
class LayerComponent : public RenderComponent
{
public:
    // The tiles of one texture, as quads already placed in the world.
    struct TextureBatch
    {
        const sf::Texture* texture = nullptr;
        sf::VertexArray vertices;
    };

    LayerComponent(int drawOrder, std::shared_ptr<GameObject> owner, std::vector<std::shared_ptr<sf::Sprite>> tiles);

    void draw(sf::RenderTarget& target) override;

    // Row-major order of their cells, empty cells skipped. They never move
    // after loading, so the batches are built once from them.
    std::vector<std::shared_ptr<sf::Sprite>> tiles;
    // In the order each texture first appears among the tiles.
    std::vector<TextureBatch> batches;
};
