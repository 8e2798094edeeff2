#include "assetgen/IconArt.hpp"

#include "assetgen/Canvas.hpp"
#include "assetgen/Palette.hpp"
#include "assetgen/Shapes.hpp"
#include "assets/AssetFiles.hpp"

#include <cmath>

namespace
{
// Drawn at four times the size and halved twice for smooth edges.
constexpr int supersampling = 4;

// A dashing figure in amber, its trail behind it, slipping between two
// bullets on a night-blue tile. Everything is placed on a 64-unit grid so
// every size shows the same picture; the smallest sizes drop the details
// that would only blur.
Canvas drawIcon(int size)
{
    const int drawn = size * supersampling;
    const float k = drawn / 64.f;
    const bool small = size < 32;
    Canvas canvas(drawn, drawn);
    float box = static_cast<float>(drawn);

    // The tile: an ink rim around a lit navy face.
    auto tile = [&](float x, float y) { return shape::roundedBox(x, y, 32 * k, 32 * k, 30 * k, 30 * k, 12 * k); };
    canvas.fill(0, 0, box, box, tile, [](float, float) { return palette::ink; });
    canvas.fill(0, 0, box, box, [&](float x, float y) { return tile(x, y) + 2.5f * k; },
        [&](float x, float y) {
            float t = (x + y) / (2.f * box);
            return mix(palette::navyLight, palette::night, t);
        });

    // The dash trail, widening towards the figure.
    const int trailSteps = small ? 2 : 4;
    for (int i = 0; i < trailSteps; ++i)
    {
        float t = (i + 1.f) / (trailSteps + 1.f);
        float cx = (14 + 20 * t) * k;
        float cy = (48 - 14 * t) * k;
        float radius = (3.f + 5.f * t) * k;
        canvas.fill(0, 0, box, box, [&](float x, float y) { return shape::circle(x, y, cx, cy, radius); },
            [&](float, float) { return withAlpha(palette::amber, 0.25f + 0.35f * t); });
    }

    // The bullets: teal with a light core.
    struct Bullet
    {
        float x, y, radius;
    };
    const Bullet bullets[] = {{47, 17, 6.5f}, {18, 22, 5.5f}};
    for (const Bullet& bullet : bullets)
    {
        float cx = bullet.x * k;
        float cy = bullet.y * k;
        float radius = bullet.radius * k;
        canvas.fill(0, 0, box, box, [&](float x, float y) { return shape::circle(x, y, cx, cy, radius + 1.5f * k); },
            [](float, float) { return palette::ink; });
        canvas.fill(0, 0, box, box, [&](float x, float y) { return shape::circle(x, y, cx, cy, radius); },
            [&](float x, float y) {
                float d = std::hypot(x - cx, y - cy) / radius;
                return mix(palette::paper, palette::teal, smoothstep(0.1f, 0.8f, d));
            });
    }

    // The figure: an outlined amber disc lit from the top left.
    const float figureX = 40 * k;
    const float figureY = 34 * k;
    const float figureRadius = 11 * k;
    canvas.fill(0, 0, box, box,
        [&](float x, float y) { return shape::circle(x, y, figureX, figureY, figureRadius + 2.5f * k); },
        [](float, float) { return palette::ink; });
    canvas.fill(0, 0, box, box, [&](float x, float y) { return shape::circle(x, y, figureX, figureY, figureRadius); },
        [&](float x, float y) {
            float t = 0.5f + ((x - figureX) + (y - figureY)) / (2.8f * figureRadius);
            return mix(palette::amberLight, shade(palette::amber, 0.7f), t);
        });
    if (!small)
    {
        // Eyes looking the way it dashes.
        for (float eyeX : {41.5f, 47.f})
            canvas.fill(0, 0, box, box,
                [&](float x, float y) { return shape::ellipse(x, y, eyeX * k, 30.5f * k, 1.6f * k, 2.3f * k); },
                [](float, float) { return palette::ink; });
    }
    return canvas;
}

} // namespace

bool generateIcons(const std::string& assetDirectory)
{
    for (int size : assetFiles::iconSizes)
    {
        Canvas icon = drawIcon(size).downsampled().downsampled();
        if (!icon.save(assetDirectory + "/" + assetFiles::iconFile(size)))
            return false;
    }
    return true;
}
