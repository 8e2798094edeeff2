/*
 * Keeps a bounded pool of short-lived squares and draws them with a single call that adds their
 * light to the target. Flashes, bursts and sprays all end in emit, which fills the pool; update
 * ages and moves the particles and drops the expired ones. Size, centre and fade are not stored
 * but worked out from a particle's age whenever they are needed, by the same helpers for
 * drawnBounds and draw, so the reported bounds match the squares drawn.
 */
#include "render/ParticleComponent.hpp"

#include "core/Constants.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "render/RectUnion.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transformable.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr std::size_t verticesPerParticle = 6;
} // namespace

ParticleComponent::ParticleComponent(int drawOrder, std::shared_ptr<GameObject> owner,
                                     std::shared_ptr<sf::Texture> texture)
    : RenderComponent(drawOrder, std::move(owner)), texture(std::move(texture)), vertices(sf::Triangles)
{
    particles.reserve(capacity);
}

// Null when there is no effects object, so callers must check the result.
std::shared_ptr<ParticleComponent> ParticleComponent::findEffects()
{
    auto effects = GameObjectManager::getInstance()->findObject(effectsObjectName);
    return effects ? effects->getComponent<ParticleComponent>() : nullptr;
}

void ParticleComponent::emit(const Particle& particle)
{
    // When the pool is full the new particle is dropped and the old ones live on, so adding here
    // never outgrows the room reserved in the constructor.
    if (particles.size() < capacity)
        particles.push_back(particle);
}

// With an anchor, position is an offset from it, and the glow follows the anchor as it moves. The
// pointer is not owned and is read at every draw, so the anchor must outlive the glow.
void ParticleComponent::flash(sf::Vector2f position, sf::Color color, float startSize, float endSize, float life,
                              const sf::Transformable* anchor)
{
    Particle glow;
    glow.position = position;
    glow.color = color;
    glow.startSize = startSize;
    glow.endSize = endSize;
    glow.life = life;
    glow.anchor = anchor;
    emit(glow);
}

void ParticleComponent::burst(sf::Vector2f centre, sf::Color color, unsigned count, float speed, float size,
                              float life)
{
    // The direction is arbitrary, as the spread covers the full turn around it.
    spray(centre, sf::Vector2f(1, 0), fullTurnDegrees, color, count, speed, size, life);
}

void ParticleComponent::spray(sf::Vector2f origin, sf::Vector2f direction, float spreadDegrees, sf::Color color,
                              unsigned count, float speed, float size, float life)
{
    const float baseAngle = std::atan2(direction.y, direction.x);
    for (unsigned i = 0; i < count; ++i)
    {
        // The spread is centred on the direction: with 40 degrees, a unit() of 0.75 turns the
        // particle by 10 and one of 0.25 by -10.
        const float angle = baseAngle + (random.unit() - 0.5f) * spreadDegrees * degreesToRadiansFloat;
        const float particleSpeed = speed * (0.5f + 0.5f * random.unit());
        Particle particle;
        particle.position = origin;
        particle.velocity = sf::Vector2f(std::cos(angle), std::sin(angle)) * particleSpeed;
        particle.color = color;
        particle.startSize = size * (0.6f + 0.4f * random.unit());
        particle.endSize = 0;
        particle.life = life * (0.6f + 0.4f * random.unit());
        emit(particle);
    }
}

void ParticleComponent::clear()
{
    particles.clear();
}

void ParticleComponent::reset()
{
    clear();
}

// Each step moves a particle at its old velocity and slows it afterwards. With a drag of 0.25,
// half a second halves the speed and a whole second leaves a quarter.
void ParticleComponent::update(float deltaTime)
{
    for (auto& particle : particles)
    {
        particle.age += deltaTime;
        particle.position += particle.velocity * deltaTime;
        // Slowing by a share per second, not per update, looks the same at any rate.
        particle.velocity *= std::pow(particle.drag, deltaTime);
    }
    // Runs after ageing, so a particle that reaches its life in this step is not drawn again, and
    // its place is free for emit.
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [](const Particle& particle) { return particle.age >= particle.life; }),
                    particles.end());
}

namespace
{

// Half the width of the particle's square at its age, and where its centre is.
float halfSizeOf(const Particle& particle)
{
    // Capped at 1 so the size stops at endSize. From 10 to 30 at half its life, the square is 20
    // wide and this returns 10.
    const float progress = std::min(particle.age / particle.life, 1.0f);
    return 0.5f * (particle.startSize + (particle.endSize - particle.startSize) * progress);
}

sf::Vector2f centreOf(const Particle& particle)
{
    return particle.anchor ? particle.position + particle.anchor->getPosition() : particle.position;
}

} // namespace

bool ParticleComponent::drawnBounds(sf::FloatRect& bounds) const
{
    bounds = sf::FloatRect();
    bool first = true;
    for (const auto& particle : particles)
    {
        // A negative size draws a mirrored square over the same area, so its absolute value gives
        // the bounds.
        const float half = std::abs(halfSizeOf(particle));
        const sf::Vector2f centre = centreOf(particle);
        const sf::FloatRect square(centre.x - half, centre.y - half, 2 * half, 2 * half);
        // The first square is taken as it is, so the empty starting rectangle never enters the
        // union. Without particles the bounds stay empty.
        bounds = first ? square : unionOf(bounds, square);
        first = false;
    }
    return true;
}

void ParticleComponent::draw(sf::RenderTarget& target)
{
    if (particles.empty())
        return;

    const sf::Vector2f textureSize =
        texture ? sf::Vector2f(static_cast<float>(texture->getSize().x), static_cast<float>(texture->getSize().y))
                : sf::Vector2f(0, 0);
    // Sized to the live particles exactly, as the loop below writes every vertex: 10 particles
    // take 60.
    vertices.resize(particles.size() * verticesPerParticle);
    std::size_t v = 0;
    for (const auto& particle : particles)
    {
        const float progress = std::min(particle.age / particle.life, 1.0f);
        const float half = halfSizeOf(particle);
        const sf::Vector2f centre = centreOf(particle);
        sf::Color color = particle.color;
        // Fades linearly to nothing: an alpha of 200 is 150 after a quarter of the life.
        color.a = static_cast<sf::Uint8>(color.a * (1 - progress));

        const sf::Vector2f corners[4] = {centre + sf::Vector2f(-half, -half), centre + sf::Vector2f(half, -half),
                                         centre + sf::Vector2f(half, half), centre + sf::Vector2f(-half, half)};
        const sf::Vector2f texCoords[4] = {sf::Vector2f(0, 0), sf::Vector2f(textureSize.x, 0), textureSize,
                                           sf::Vector2f(0, textureSize.y)};
        // Two triangles that share the diagonal from corner 0 to corner 2.
        for (std::size_t corner : {0, 1, 2, 0, 2, 3})
            vertices[v++] = sf::Vertex(corners[corner], color, texCoords[corner]);
    }

    // Added light sums the same in whatever order, so overlapping particles need no sorting.
    sf::RenderStates states(sf::BlendAdd);
    states.texture = texture && texture->getSize().x > 0 ? texture.get() : nullptr;
    target.draw(vertices, states);
}
