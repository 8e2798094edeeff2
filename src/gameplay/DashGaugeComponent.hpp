#pragma once

#include "render/RenderComponent.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <vector>

class PlayerController;
class SpriteComponent;

// A bar under every living player that fills while the dash cools down and
// turns bright, with a brief glow, when the dash is ready. All the players'
// bars are one vertex array, drawn in one call.
class DashGaugeComponent : public RenderComponent
{
public:
    static const sf::Vector2f barSize;
    // From the player's centre to the bar's centre.
    static constexpr float barOffset = 46.0f;
    // How long the glow around a bar lasts once the dash is ready again.
    static constexpr float readyGlowTime = 0.35f;
    static const sf::Color emptyColor;
    static const sf::Color fillingColor;
    static const sf::Color readyColor;

    DashGaugeComponent(int drawOrder, std::shared_ptr<GameObject> owner);

    // Finds the players of the object registry; they all exist by now.
    bool init() override;
    void draw(sf::RenderTarget& target) override;
    bool drawnBounds(sf::FloatRect& bounds) const override;

    struct Gauge
    {
        std::shared_ptr<GameObject> player;
        std::shared_ptr<PlayerController> controller;
        std::shared_ptr<SpriteComponent> sprite;
        // Set while the dash cools down, so that only a dash coming back
        // glows, not the full bar a game starts with.
        bool coolingDown = false;
        // The chime of the dash coming back has been heard.
        bool chimed = false;
    };
    std::vector<Gauge> gauges;

private:
    void addGauge(Gauge& gauge);
    void addRectangle(sf::Vector2f topLeft, sf::Vector2f size, sf::Color color);

    sf::VertexArray vertices;
};
