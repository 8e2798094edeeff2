#include "physics/VectorMath.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
constexpr std::int32_t inverseSquareRootMagic = 0x5f3759df;
constexpr int refinementSteps = 3;

float fastInverseSquareRoot(float q)
{
    std::int32_t bits = 0;
    std::memcpy(&bits, &q, sizeof bits);
    bits = inverseSquareRootMagic - (bits >> 1);
    float y = 0;
    std::memcpy(&y, &bits, sizeof y);

    float halfQ = 0.5f * q;
    for (int step = 0; step < refinementSteps; ++step)
        y = y * (1.5f - halfQ * y * y);
    return y;
}
} // namespace

sf::Vector2f normalize(sf::Vector2f v)
{
    float q = v.x * v.x + v.y * v.y;
    // A squared length that truncates to 0 or 1 is one below 2: vectors
    // shorter than sqrt(2) are left alone.
    if (q < 2)
        return v;
    return v * fastInverseSquareRoot(q);
}

sf::Vector2f unitVector(sf::Vector2f v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0 ? v / length : v;
}
