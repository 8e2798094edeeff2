#pragma once

#include "physics/Circle.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

class GameObject;
class StateReader;
class StateWriter;

// The spawners' bullets as plain numbers, one array per quantity. Thousands
// fly at once and every step moves each of them and tests it against every
// player: over arrays read in order that is a few nanoseconds a bullet,
// where objects with components cost a hundred. A bullet's object only shows
// it; showOnObjects puts the objects where their bullets are.
//
// A bullet's position is the top-left corner of its bounds, as an object's
// is of its sprite; its circle's centre lies one radius right and down.
class BulletPool
{
public:
    // A bullet's circle touching one of the circles findHits was given.
    struct Hit
    {
        std::uint32_t bullet;
        std::uint32_t circle;
    };

    // Outside the visible field.
    inline static const sf::Vector2f parkingPosition{-200, -200};
    // A bullet this far outside the play area is taken off.
    static constexpr float retireMargin = 50;

    // One more bullet, parked and off, shown by `object`.
    void add(GameObject& object, float radius);
    std::size_t size() const { return active.size(); }
    // No bullet at all.
    void clear();
    // Every bullet parked and off, and the first one next to fire.
    void park();

    // Fires the next bullet in turn from `position` along `direction`, at
    // rest with `speed` pushing it on: a bullet still in flight is fired
    // again when its turn comes. Its place, or size() for an empty pool.
    std::size_t fire(sf::Vector2f position, sf::Vector2f direction);

    // The step's motion of every bullet on: the push into velocity, damped,
    // and velocity into position; then a bullet more than retireMargin
    // outside the play area is off.
    void integrate(float deltaTime, float damping);

    // The bullets on whose circle touches one of `circles` (the centres
    // closer than the sum of the radii), by bullet and then by circle.
    void findHits(const std::vector<Circle>& circles, std::vector<Hit>& hits);

    // Everything a step reads, exactly.
    void save(StateWriter& out) const;
    // False when what is read is not a pool of this size.
    bool load(StateReader& in);

    // Each bullet's object where the bullet is, and on exactly when it is.
    void showOnObjects() const;

    // Where the bullet is and how it moves; a bullet off keeps what it had.
    std::vector<float> x;
    std::vector<float> y;
    std::vector<float> velocityX;
    std::vector<float> velocityY;
    std::vector<float> accelerationX;
    std::vector<float> accelerationY;
    std::vector<float> radius;
    // 1 for a bullet in flight, 0 for one off: as wide as the numbers, so
    // that the loops take four bullets at a time.
    std::vector<std::uint32_t> active;
    // What shows each bullet; never null.
    std::vector<GameObject*> objects;
    // The next to fire.
    std::uint32_t next = 0;

    // Every bullet is pushed this hard, has this mass, and flies over this
    // play area (from the top-left corner).
    float speed = 0;
    float inverseMass = 1;
    sf::Vector2f bounds;

private:
    // Per bullet, whether it came near any circle: kept between steps so a
    // step allocates nothing.
    std::vector<std::uint32_t> near;
};
