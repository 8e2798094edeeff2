#pragma once

#include <vector>

// A single-channel coverage image (0..1): text, silhouettes for shadows and
// glows, and anything else that is painted through a stencil.
class Mask
{
public:
    Mask() = default;
    Mask(int width, int height);

    int width = 0;
    int height = 0;
    std::vector<float> values;

    float at(int x, int y) const;
    void set(int x, int y, float value);
    // Keeps the larger of the present and the given coverage.
    void cover(int x, int y, float value);

    // Adds coverage of a shape given by its signed distance (negative inside)
    // over the box left..right, top..bottom.
    template <typename Distance>
    void fill(float left, float top, float right, float bottom, Distance distance)
    {
        int x0 = left < 0.f ? 0 : static_cast<int>(left);
        int y0 = top < 0.f ? 0 : static_cast<int>(top);
        int x1 = right + 1.f > width ? width : static_cast<int>(right + 1.f);
        int y1 = bottom + 1.f > height ? height : static_cast<int>(bottom + 1.f);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                float d = distance(x + 0.5f, y + 0.5f);
                float coverage = 0.5f - d;
                if (coverage > 0.f)
                    cover(x, y, coverage > 1.f ? 1.f : coverage);
            }
    }

    // Three box-blur passes approximate a Gaussian of about this radius.
    Mask blurred(int radius) const;
    // Grows the shape by a disc of this radius (an outline stencil).
    Mask dilated(int radius) const;
    // A larger mask with the content moved by (padX, padY), room for glows.
    Mask padded(int padX, int padY) const;
};
