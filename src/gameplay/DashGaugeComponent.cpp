/*
 * Draws the dash bars from the timers the player controllers keep. init collects the players to
 * show, and each draw rebuilds the shared vertex array from those still active. The chime and halo
 * flags live in the gauges and move on inside draw, so they follow the frames drawn and not the
 * simulation's steps.
 */
#include "gameplay/DashGaugeComponent.hpp"

#include "audio/SoundManager.hpp"

#include "gameplay/PlayerController.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "render/RectUnion.hpp"
#include "render/SpriteComponent.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <utility>

const sf::Vector2f DashGaugeComponent::barSize(72, 12);
const sf::Color DashGaugeComponent::emptyColor(20, 20, 28, 210);
const sf::Color DashGaugeComponent::fillingColor(255, 160, 40);
const sf::Color DashGaugeComponent::readyColor(90, 235, 255);

namespace
{
constexpr float border = 2;
const sf::Color borderColor(0, 0, 0, 230);
} // namespace

DashGaugeComponent::DashGaugeComponent(int drawOrder, std::shared_ptr<GameObject> owner)
    : RenderComponent(drawOrder, std::move(owner)), vertices(sf::Triangles)
{
}

bool DashGaugeComponent::init()
{
    // Running init again starts over, with new gauges whose flags are both off.
    gauges.clear();
    for (const auto& player : GameObjectManager::getInstance()->players)
    {
        auto controller = player->getComponent<PlayerController>();
        auto sprite = player->getComponent<SpriteComponent>();
        // The drawing code uses all three without testing them, so a player that lacks one gets no
        // bar.
        if (controller && sprite && sprite->sprite)
            gauges.push_back({player, controller, sprite});
    }
    return true;
}

void DashGaugeComponent::draw(sf::RenderTarget& target)
{
    vertices.clear();
    for (auto& gauge : gauges)
    {
        if (gauge.player->active)
            addGauge(gauge);
    }
    if (vertices.getVertexCount() > 0)
        target.draw(vertices);
}

bool DashGaugeComponent::drawnBounds(sf::FloatRect& bounds) const
{
    // Each bar with its widest halo.
    const float spread = border + 8;
    bounds = sf::FloatRect();
    bool first = true;
    for (const auto& gauge : gauges)
    {
        if (!gauge.player->active)
            continue;
        const sf::Vector2f centre = gauge.sprite->sprite->getPosition() + sf::Vector2f(0, barOffset);
        // With a spread of 10 on each side, the 72 by 12 bar claims 92 by 32.
        const sf::FloatRect bar(centre - barSize * 0.5f - sf::Vector2f(spread, spread),
                                barSize + sf::Vector2f(2 * spread, 2 * spread));
        // The first bar is taken as it is, so the empty starting rectangle at the origin never
        // enters the union.
        bounds = first ? bar : unionOf(bounds, bar);
        first = false;
    }
    // True even when no player is active; the bounds are then an empty rectangle.
    return true;
}

void DashGaugeComponent::addGauge(Gauge& gauge)
{
    const PlayerController& controller = *gauge.controller;
    // The sprite sits on the player's centre, wherever it is drawn.
    const sf::Vector2f centre = gauge.sprite->sprite->getPosition() + sf::Vector2f(0, barOffset);
    const sf::Vector2f topLeft = centre - barSize * 0.5f;
    // The timer keeps running after the cooldown is over, hence the upper clamp. With a cooldown
    // of 2 and a timer at 0.5 the share is 0.25, which fills 18 of the bar's 72.
    const float filled = std::min(std::max(controller.dashTimer / controller.dashCooldown, 0.0f), 1.0f);
    const bool ready = controller.dashTimer >= controller.dashCooldown;

    const float sinceReady = controller.dashTimer - controller.dashCooldown;
    // Each dash takes the flags through one round: cooling down arms them, the first ready frame
    // plays the chime, and a later frame past the glow time clears coolingDown, which ends the
    // halo. A bar that was never seen cooling down matches no branch and stays silent.
    if (!ready)
    {
        gauge.coolingDown = true;
        gauge.chimed = false;
    }
    else if (gauge.coolingDown && !gauge.chimed)
    {
        gauge.chimed = true;
        SoundManager::getInstance()->play(SoundEffect::DashReady);
    }
    else if (gauge.coolingDown && sinceReady >= readyGlowTime)
        gauge.coolingDown = false;
    if (ready && gauge.coolingDown)
    {
        // A white halo that widens and fades: "your dash is back".
        const float glow = sinceReady / readyGlowTime;
        // Halfway through the glow, 0.175 seconds after the dash came back, the halo reaches 6
        // beyond the bar with an alpha of 100.
        const float spread = border + 8 * glow;
        sf::Color halo(255, 255, 255, static_cast<sf::Uint8>(200 * (1 - glow)));
        addRectangle(topLeft - sf::Vector2f(spread, spread), barSize + sf::Vector2f(2 * spread, 2 * spread), halo);
    }
    // Later triangles cover earlier ones within the array, so the order matters: halo, border,
    // empty bar, filling, stripe.
    addRectangle(topLeft - sf::Vector2f(border, border), barSize + sf::Vector2f(2 * border, 2 * border), borderColor);
    addRectangle(topLeft, barSize, emptyColor);
    addRectangle(topLeft, sf::Vector2f(barSize.x * filled, barSize.y), ready ? readyColor : fillingColor);
    if (ready)
    {
        // A light stripe along the top makes the full bar read as lit.
        addRectangle(topLeft, sf::Vector2f(barSize.x, barSize.y * 0.35f), sf::Color(220, 255, 255));
    }
}

void DashGaugeComponent::addRectangle(sf::Vector2f topLeft, sf::Vector2f size, sf::Color color)
{
    const sf::Vector2f corners[4] = {topLeft, topLeft + sf::Vector2f(size.x, 0), topLeft + size,
                                     topLeft + sf::Vector2f(0, size.y)};
    // The corners run clockwise from the top left, and the two triangles share the diagonal from
    // corner 0 to corner 2; sf::Triangles takes three vertices for each, so a rectangle costs six.
    for (std::size_t corner : {0, 1, 2, 0, 2, 3})
        vertices.append(sf::Vertex(corners[corner], color));
}
