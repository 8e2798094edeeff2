/*
 * Stores coverage as a row-major float array and derives softened, grown or enlarged copies from
 * it. Reads outside the image give 0 and writes there are dropped, so callers may run past the
 * edges. The blur, dilation and padding leave their source untouched and return a new mask.
 */
#include "assetgen/Mask.hpp"

#include <algorithm>
#include <cmath>

Mask::Mask(int width, int height) : width(width), height(height), values(static_cast<size_t>(width) * height, 0.f)
{
}

float Mask::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0.f;
    return values[static_cast<size_t>(y) * width + x];
}

void Mask::set(int x, int y, float value)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    values[static_cast<size_t>(y) * width + x] = value;
}

void Mask::cover(int x, int y, float value)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    // Taking the maximum keeps overlapping shapes from adding up: 0.6 over 0.5 stays 0.6.
    float& current = values[static_cast<size_t>(y) * width + x];
    current = std::max(current, value);
}

namespace
{
// One box-blur pass along a line of `count` samples spaced by `stride`.
void blurLine(const float* source, float* target, int count, int stride, int radius)
{
    float sum = 0.f;
    float window = static_cast<float>(2 * radius + 1);
    for (int i = -radius; i <= radius; ++i)
        if (i >= 0 && i < count)
            sum += source[i * stride];
    for (int i = 0; i < count; ++i)
    {
        // Dividing by the full window even near the ends treats samples beyond the line as 0, so
        // coverage fades at the borders. Source and target must be different buffers, because the
        // running sum later subtracts source samples already passed.
        target[i * stride] = sum / window;
        int leaving = i - radius;
        int entering = i + radius + 1;
        if (leaving >= 0)
            sum -= source[leaving * stride];
        if (entering < count)
            sum += source[entering * stride];
    }
}
}

Mask Mask::blurred(int radius) const
{
    Mask result = *this;
    if (radius <= 0)
        return result;
    // Radius 5 gives passes of radius 2, each averaging 5 samples; radius 1 still blurs.
    int passRadius = std::max(1, radius / 2);
    std::vector<float> scratch(values.size());
    for (int pass = 0; pass < 3; ++pass)
    {
        // Rows go into scratch and columns come back, so each pass ends in result.
        for (int y = 0; y < height; ++y)
            blurLine(&result.values[static_cast<size_t>(y) * width], &scratch[static_cast<size_t>(y) * width], width, 1,
                passRadius);
        for (int x = 0; x < width; ++x)
            blurLine(&scratch[x], &result.values[x], height, width, passRadius);
    }
    return result;
}

Mask Mask::dilated(int radius) const
{
    Mask result(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float best = 0.f;
            for (int dy = -radius; dy <= radius && best < 1.f; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                {
                    float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // The half-pixel ramp softens the disc's rim: for radius 2, distance 1 weighs
                    // 1, distance 2 weighs 0.5 and distance 2.83 nothing.
                    float weight = std::clamp(radius + 0.5f - distance, 0.f, 1.f);
                    if (weight <= 0.f)
                        continue;
                    best = std::max(best, at(x + dx, y + dy) * weight);
                }
            result.values[static_cast<size_t>(y) * width + x] = best;
        }
    return result;
}

Mask Mask::padded(int padX, int padY) const
{
    Mask result(width + 2 * padX, height + 2 * padY);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            result.set(x + padX, y + padY, at(x, y));
    return result;
}
