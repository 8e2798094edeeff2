#pragma once

#include "assetgen/Color.hpp"
#include "assetgen/Mask.hpp"

#include <string>
#include <vector>

// An RGBA picture in float colour that shapes, masks and other canvases are
// painted onto with source-over blending, written out once as PNG.
class Canvas
{
public:
    Canvas(int width, int height, Color background = {0.f, 0.f, 0.f, 0.f});

    int width;
    int height;
    std::vector<Color> pixels;

    Color at(int x, int y) const;
    void blend(int x, int y, const Color& color, float coverage);

    // Paints the shape of `distance` (negative inside) with the colour
    // `paint(x, y)` returns, over the box left..right, top..bottom.
    template <typename Distance, typename Paint>
    void fill(float left, float top, float right, float bottom, Distance distance, Paint paint)
    {
        int x0 = left < 0.f ? 0 : static_cast<int>(left);
        int y0 = top < 0.f ? 0 : static_cast<int>(top);
        int x1 = right + 1.f > width ? width : static_cast<int>(right + 1.f);
        int y1 = bottom + 1.f > height ? height : static_cast<int>(bottom + 1.f);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                float px = x + 0.5f;
                float py = y + 0.5f;
                float coverage = 0.5f - distance(px, py);
                if (coverage > 0.f)
                    blend(x, y, paint(px, py), coverage > 1.f ? 1.f : coverage);
            }
    }

    // Paints every pixel with the colour `paint(x, y)` returns.
    template <typename Paint>
    void paintAll(Paint paint)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                blend(x, y, paint(x + 0.5f, y + 0.5f), 1.f);
    }

    // Paints through a mask placed with its top-left corner at (left, top).
    template <typename Paint>
    void paintMask(const Mask& mask, int left, int top, Paint paint, float opacity = 1.f)
    {
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
            {
                float coverage = mask.values[static_cast<size_t>(y) * mask.width + x] * opacity;
                if (coverage > 0.f)
                    blend(left + x, top + y, paint(left + x + 0.5f, top + y + 0.5f), coverage);
            }
    }

    void paintMask(const Mask& mask, int left, int top, const Color& color, float opacity = 1.f);

    // Source-over of another canvas at (left, top).
    void draw(const Canvas& source, int left, int top, float opacity = 1.f);

    // The alpha channel as a mask, for shadows and outlines of what is drawn.
    Mask alphaMask() const;

    // The picture turned clockwise about its centre, same size, smoothly sampled.
    Canvas rotated(float degrees) const;

    // Half the size, each pixel the average of four (for supersampled art).
    Canvas downsampled() const;

    bool save(const std::string& path) const;
};
