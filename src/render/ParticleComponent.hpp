#pragma once

#include "core/RandomGenerator.hpp"
#include "render/RenderComponent.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <vector>

namespace sf
{
class Texture;
class Transformable;
}

// One spark, trail puff or flash: a tinted copy of the particle picture that
// moves, slows, grows or shrinks and fades out over its life.
struct Particle
{
    sf::Vector2f position;
    sf::Vector2f velocity;
    sf::Color color;
    // Width in pixels at birth and at the end of the life.
    float startSize = 8;
    float endSize = 0;
    float life = 0.5f;
    float age = 0;
    // The share of its speed a particle keeps after one second.
    float drag = 0.1f;
    // A particle with an anchor sits at the anchor's position plus its own,
    // so a flash stays on a moving player. Anchors live as long as the game.
    const sf::Transformable* anchor = nullptr;
};

// Every particle of the game in one pool, drawn additively in a single
// vertex array with the one particle texture: one draw call, whatever
// happens on screen.
class ParticleComponent : public RenderComponent
{
public:
    // Beyond this, new particles are dropped: effects never allocate in play.
    static constexpr std::size_t capacity = 4096;
    // The object that carries the game's particles and dash gauges.
    static constexpr const char* effectsObjectName = "Effects";

    // The particles of the "Effects" object; empty when there is none.
    static std::shared_ptr<ParticleComponent> findEffects();

    // `texture` may be empty (the picture was missing): the particles are
    // then plain squares.
    ParticleComponent(int drawOrder, std::shared_ptr<GameObject> owner, std::shared_ptr<sf::Texture> texture);

    void emit(const Particle& particle);
    // A still glow at `position` (on `anchor`'s position when there is one)
    // that shrinks from `startSize` to `endSize` over its life.
    void flash(sf::Vector2f position, sf::Color color, float startSize, float endSize, float life,
               const sf::Transformable* anchor = nullptr);
    // `count` particles flying out in every direction from `centre`, at
    // speeds from half to all of `speed`.
    void burst(sf::Vector2f centre, sf::Color color, unsigned count, float speed, float size, float life);
    // A cone of `count` sparks around `direction` (a unit vector).
    void spray(sf::Vector2f origin, sf::Vector2f direction, float spreadDegrees, sf::Color color, unsigned count,
               float speed, float size, float life);
    void clear();
    // No spark of the last game is left in the new one.
    void reset() override;

    // Ages, moves and retires the particles.
    void update(float deltaTime) override;
    void draw(sf::RenderTarget& target) override;
    bool drawnBounds(sf::FloatRect& bounds) const override;

    std::vector<Particle> particles;
    std::shared_ptr<sf::Texture> texture;

private:
    sf::VertexArray vertices;
    // The effects' own numbers, the same sparks every run: the game's
    // generator decides the world and must not be disturbed by effects.
    RandomGenerator random{0x2545F491u};
};
