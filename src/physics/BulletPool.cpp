#include "physics/BulletPool.hpp"

#include "objects/GameObject.hpp"
#include "objects/StateReader.hpp"
#include "objects/StateWriter.hpp"
#include "physics/VectorMath.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

// The loops below run over every bullet, on or off, with no branch in them
// and with the arrays known not to overlap, so that the compiler makes them
// take four bullets at a time. Each bullet's arithmetic is the same,
// operation for operation, as it would be alone.
namespace
{
bool touches(float left, float top, float radius, const Circle& circle)
{
    const float dx = circle.center.x - (left + radius);
    const float dy = circle.center.y - (top + radius);
    const float reach = radius + circle.radius;
    return reach * reach > dx * dx + dy * dy;
}

// `moved` for a bullet on, `kept` for one off, bit for bit: a choice made on
// the bits, which needs no branch.
float chosen(std::uint32_t on, float moved, float kept)
{
    std::uint32_t movedBits = 0;
    std::uint32_t keptBits = 0;
    std::memcpy(&movedBits, &moved, sizeof movedBits);
    std::memcpy(&keptBits, &kept, sizeof keptBits);
    const std::uint32_t keep = on - 1u;
    const std::uint32_t bits = (movedBits & ~keep) | (keptBits & keep);
    float result = 0;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}
void move(std::size_t count, float* __restrict x, float* __restrict y, float* __restrict vx, float* __restrict vy,
          const float* __restrict ax, const float* __restrict ay, const std::uint32_t* __restrict on,
          float deltaTime, float damping)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const float newVx = (vx[i] + deltaTime * ax[i]) * damping;
        const float newVy = (vy[i] + deltaTime * ay[i]) * damping;
        const float newX = x[i] + deltaTime * newVx;
        const float newY = y[i] + deltaTime * newVy;
        vx[i] = chosen(on[i], newVx, vx[i]);
        vy[i] = chosen(on[i], newVy, vy[i]);
        x[i] = chosen(on[i], newX, x[i]);
        y[i] = chosen(on[i], newY, y[i]);
    }
}

// Off once outside the rectangle from `topLeft` to `bottomRight`.
void retire(std::size_t count, const float* __restrict x, const float* __restrict y, std::uint32_t* __restrict on,
            sf::Vector2f topLeft, sf::Vector2f bottomRight)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const bool outside = (x[i] < topLeft.x) | (x[i] > bottomRight.x) | (y[i] < topLeft.y) | (y[i] > bottomRight.y);
        on[i] &= static_cast<std::uint32_t>(!outside);
    }
}

// Up to four circles at once, so that each bullet is read once for all of
// them; a circle left over never touches anything.
struct FourCircles
{
    Circle circles[4];
};

// For each bullet on, whether its circle touches one of the four; whether
// any does.
bool markNear(std::size_t count, const float* __restrict x, const float* __restrict y,
              const float* __restrict radius, const std::uint32_t* __restrict on, std::uint32_t* __restrict near,
              const FourCircles& four)
{
    std::uint32_t any = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t touching = static_cast<std::uint32_t>(touches(x[i], y[i], radius[i], four.circles[0])) |
                                       static_cast<std::uint32_t>(touches(x[i], y[i], radius[i], four.circles[1])) |
                                       static_cast<std::uint32_t>(touches(x[i], y[i], radius[i], four.circles[2])) |
                                       static_cast<std::uint32_t>(touches(x[i], y[i], radius[i], four.circles[3]));
        near[i] |= touching & on[i];
        any |= touching & on[i];
    }
    return any != 0;
}
} // namespace

void BulletPool::add(GameObject& object, float bulletRadius)
{
    x.push_back(parkingPosition.x);
    y.push_back(parkingPosition.y);
    velocityX.push_back(0);
    velocityY.push_back(0);
    accelerationX.push_back(0);
    accelerationY.push_back(0);
    radius.push_back(bulletRadius);
    active.push_back(0);
    objects.push_back(&object);
}

void BulletPool::clear()
{
    *this = BulletPool();
}

void BulletPool::park()
{
    std::fill(x.begin(), x.end(), parkingPosition.x);
    std::fill(y.begin(), y.end(), parkingPosition.y);
    for (auto* quantity : {&velocityX, &velocityY, &accelerationX, &accelerationY})
        std::fill(quantity->begin(), quantity->end(), 0.0f);
    std::fill(active.begin(), active.end(), 0u);
    next = 0;
}

std::size_t BulletPool::fire(sf::Vector2f position, sf::Vector2f direction)
{
    if (active.empty())
        return size();
    const std::size_t bullet = next < size() ? next : 0;
    next = static_cast<std::uint32_t>(bullet + 1);
    // Whatever the bullet did before does not bend its new path. The push
    // is its only force: the sum of the forces starts from nothing.
    const sf::Vector2f push = normalize(direction) * speed;
    x[bullet] = position.x;
    y[bullet] = position.y;
    velocityX[bullet] = 0;
    velocityY[bullet] = 0;
    accelerationX[bullet] = (0.0f + push.x) * inverseMass;
    accelerationY[bullet] = (0.0f + push.y) * inverseMass;
    active[bullet] = 1;
    return bullet;
}

void BulletPool::integrate(float deltaTime, float damping)
{
    move(size(), x.data(), y.data(), velocityX.data(), velocityY.data(), accelerationX.data(), accelerationY.data(),
         active.data(), deltaTime, damping);
    retire(size(), x.data(), y.data(), active.data(), sf::Vector2f(-retireMargin, -retireMargin),
           bounds + sf::Vector2f(retireMargin, retireMargin));
}

void BulletPool::findHits(const std::vector<Circle>& circles, std::vector<Hit>& hits)
{
    const std::size_t count = size();
    near.assign(count, 0);
    // Its centre is not a number: it is nowhere near anything.
    const float nowhere = std::numeric_limits<float>::quiet_NaN();
    bool anyNear = false;
    for (std::size_t first = 0; first < circles.size(); first += 4)
    {
        FourCircles four;
        for (std::size_t c = 0; c < 4; ++c)
            four.circles[c] = first + c < circles.size() ? circles[first + c] : Circle{{nowhere, nowhere}, 0};
        anyNear = markNear(count, x.data(), y.data(), radius.data(), active.data(), near.data(), four) || anyNear;
    }
    // Most steps nobody is hit.
    if (!anyNear)
        return;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!near[i])
            continue;
        for (std::size_t c = 0; c < circles.size(); ++c)
        {
            if (touches(x[i], y[i], radius[i], circles[c]))
                hits.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(c)});
        }
    }
}

void BulletPool::save(StateWriter& out) const
{
    const std::size_t count = size();
    out.write(static_cast<std::uint32_t>(count));
    out.write(next);
    out.write(active.data(), count);
    for (const auto* quantity : {&x, &y, &velocityX, &velocityY, &accelerationX, &accelerationY})
        out.write(quantity->data(), count);
}

bool BulletPool::load(StateReader& in)
{
    const std::size_t count = size();
    std::uint32_t written = 0;
    in.read(written);
    if (written != count)
    {
        in.fail();
        return false;
    }
    in.read(next);
    in.read(active.data(), count);
    for (std::uint32_t& on : active)
        on = on ? 1 : 0;
    for (auto* quantity : {&x, &y, &velocityX, &velocityY, &accelerationX, &accelerationY})
        in.read(quantity->data(), count);
    return !in.failed();
}

void BulletPool::showOnObjects() const
{
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        objects[i]->active = active[i] != 0;
        objects[i]->setPosition(x[i], y[i]);
    }
}
