/*
 * Holds the pixel work of a picture kept as float colours, row by row, with the colour not
 * multiplied by its alpha. Painting through a mask and drawing another canvas both end in the same
 * per-pixel source-over blend, which clips at the edges. Turning and halving leave the canvas
 * alone and return a new one; since they mix pixels, they weight colours by alpha and divide it
 * out again. Saving converts to bytes last, so rounding does not build up between steps.
 */
#include "assetgen/Canvas.hpp"

#include <SFML/Graphics/Image.hpp>

#include <cmath>

Canvas::Canvas(int width, int height, Color background)
    : width(width), height(height), pixels(static_cast<size_t>(width) * height, background)
{
}

// Outside the picture everything is transparent, so rotated() can sample past an edge without
// checks of its own.
Color Canvas::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {0.f, 0.f, 0.f, 0.f};
    return pixels[static_cast<size_t>(y) * width + x];
}

void Canvas::blend(int x, int y, const Color& color, float coverage)
{
    // Pixels outside are dropped, so callers may place shapes partly beyond the edges.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    Color& target = pixels[static_cast<size_t>(y) * width + x];
    float sourceAlpha = color.a * coverage;
    if (sourceAlpha <= 0.f)
        return;
    // Half coverage of an opaque colour over an opaque pixel gives 0.5 + 1 * 0.5 = 1, an even mix.
    // Over an empty pixel it gives 0.5, and dividing by that below keeps the colour at full
    // strength.
    float outAlpha = sourceAlpha + target.a * (1.f - sourceAlpha);
    if (outAlpha <= 0.f)
    {
        target = {0.f, 0.f, 0.f, 0.f};
        return;
    }
    float keep = target.a * (1.f - sourceAlpha);
    target.r = (color.r * sourceAlpha + target.r * keep) / outAlpha;
    target.g = (color.g * sourceAlpha + target.g * keep) / outAlpha;
    target.b = (color.b * sourceAlpha + target.b * keep) / outAlpha;
    target.a = outAlpha;
}

void Canvas::paintMask(const Mask& mask, int left, int top, const Color& color, float opacity)
{
    // Wraps the single colour in a function that ignores the position, so the template overload
    // does the work.
    paintMask(mask, left, top, [&](float, float) { return color; }, opacity);
}

void Canvas::draw(const Canvas& source, int left, int top, float opacity)
{
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
        {
            const Color& color = source.pixels[static_cast<size_t>(y) * source.width + x];
            if (color.a > 0.f)
                blend(left + x, top + y, color, opacity);
        }
}

Mask Canvas::alphaMask() const
{
    Mask mask(width, height);
    // Canvas and mask share the same size and row order, so one index serves both.
    for (size_t i = 0; i < pixels.size(); ++i)
        mask.values[i] = pixels[i].a;
    return mask;
}

Canvas Canvas::rotated(float degrees) const
{
    Canvas result(width, height);
    float radians = degrees * 3.14159265f / 180.f;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    float cx = width * 0.5f;
    float cy = height * 0.5f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Where this pixel comes from in the unturned picture.
            float dx = x + 0.5f - cx;
            float dy = y + 0.5f - cy;
            // Turns backwards from each target pixel to its source, so the result has no holes. At
            // 90 degrees on a 4 x 4 picture, target (3, 0) reads source (0, 0): the top left moves
            // to the top right.
            float sx = cosine * dx + sine * dy + cx - 0.5f;
            float sy = -sine * dx + cosine * dy + cy - 0.5f;
            // Floor, not a plain cast, which would round -0.3 up to 0 instead of down to -1 and
            // spoil the weights at the edge.
            int x0 = static_cast<int>(std::floor(sx));
            int y0 = static_cast<int>(std::floor(sy));
            float fx = sx - x0;
            float fy = sy - y0;
            float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
            for (int corner = 0; corner < 4; ++corner)
            {
                int px = x0 + (corner & 1);
                int py = y0 + (corner >> 1);
                // Bit 0 of the corner picks the right column and bit 1 the lower row. The four
                // weights add up to 1.
                float weight = ((corner & 1) ? fx : 1.f - fx) * ((corner >> 1) ? fy : 1.f - fy);
                const Color c = at(px, py);
                r += c.r * c.a * weight;
                g += c.g * c.a * weight;
                b += c.b * c.a * weight;
                a += c.a * weight;
            }
            if (a > 0.f)
                result.pixels[static_cast<size_t>(y) * width + x] = {r / a, g / a, b / a, a};
        }
    return result;
}

Canvas Canvas::downsampled() const
{
    // An odd last column or row is dropped: a width of 5 becomes 2.
    Canvas result(width / 2, height / 2);
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x)
        {
            // Average in premultiplied form so transparent pixels add no colour.
            float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                {
                    const Color& c = at(2 * x + dx, 2 * y + dy);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            Color& out = result.pixels[static_cast<size_t>(y) * result.width + x];
            // One opaque red pixel among three empty ones gives pure red with alpha 0.25.
            out = a > 0.f ? Color{r / a, g / a, b / a, a / 4.f} : Color{0.f, 0.f, 0.f, 0.f};
        }
    return result;
}

bool Canvas::save(const std::string& path) const
{
    sf::Image image;
    image.create(static_cast<unsigned>(width), static_cast<unsigned>(height));
    auto toByte = [](float value) {
        // Clamped first, because a value beyond 0 to 1 would wrap around in the byte. 0.5 becomes
        // 127.5 and rounds to 128.
        float clamped = value < 0.f ? 0.f : (value > 1.f ? 1.f : value);
        return static_cast<sf::Uint8>(std::lround(clamped * 255.f));
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const Color& c = pixels[static_cast<size_t>(y) * width + x];
            sf::Uint8 alpha = toByte(c.a);
            // Fully transparent pixels carry no colour, which keeps the files small.
            if (alpha == 0)
                image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), sf::Color(0, 0, 0, 0));
            else
                image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                    sf::Color(toByte(c.r), toByte(c.g), toByte(c.b), alpha));
        }
    // SFML picks the format from the file extension and returns false when writing fails.
    return image.saveToFile(path);
}
