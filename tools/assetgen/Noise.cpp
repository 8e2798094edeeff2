/*
 * Hashes whole-number grid points into repeatable pseudo-random numbers and blends them into
 * smooth patterns that can tile. fractal adds up layers from value, which eases between the four
 * hashed corners around a point. No state is kept between calls, so equal arguments give equal
 * results.
 */
#include "assetgen/Noise.hpp"

#include <cmath>

namespace noise
{
float hash(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u
        + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the quotient stays below 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

float value(float x, float y, std::uint32_t seed, int period)
{
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - x0;
    float fy = y - y0;
    int x1 = x0 + 1;
    int y1 = y0 + 1;
    if (period > 0)
    {
        // The second remainder brings negatives into range: with period 8, -1 becomes 7.
        x0 = ((x0 % period) + period) % period;
        y0 = ((y0 % period) + period) % period;
        x1 = ((x1 % period) + period) % period;
        y1 = ((y1 % period) + period) % period;
    }
    float sx = fx * fx * (3.f - 2.f * fx);
    float sy = fy * fy * (3.f - 2.f * fy);
    float top = hash(x0, y0, seed) + (hash(x1, y0, seed) - hash(x0, y0, seed)) * sx;
    float bottom = hash(x0, y1, seed) + (hash(x1, y1, seed) - hash(x0, y1, seed)) * sx;
    return top + (bottom - top) * sy;
}

float fractal(float x, float y, std::uint32_t seed, int octaves, int period)
{
    float sum = 0.f;
    float amplitude = 0.5f;
    float total = 0.f;
    for (int octave = 0; octave < octaves; ++octave)
    {
        sum += value(x, y, seed + static_cast<std::uint32_t>(octave) * 101u, period) * amplitude;
        total += amplitude;
        x *= 2.f;
        y *= 2.f;
        // The period doubles with the coordinates, so finer octaves repeat over the same distance.
        if (period > 0)
            period *= 2;
        amplitude *= 0.5f;
    }
    return sum / total;
}
}
