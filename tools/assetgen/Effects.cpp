/*
 * Turns rendered text and shape masks into layered paint on a canvas. drawText pads the line's
 * mask, derives the outline, glow and shadow masks from it and paints them back to front with the
 * letters last. Ink columns are measured first, so placement follows visible ink.
 */
#include "assetgen/Effects.hpp"

#include <cmath>

namespace
{
// First and last column of the mask that carry ink.
void inkColumns(const Mask& mask, int& first, int& last)
{
    first = mask.width;
    last = -1;
    for (int x = 0; x < mask.width; ++x)
        for (int y = 0; y < mask.height; ++y)
            if (mask.at(x, y) > 0.02f)
            {
                first = std::min(first, x);
                last = std::max(last, x);
                break;
            }
    if (last < first)
    {
        // A blank mask reports column 0 alone, so inkWidth gives 1 for it.
        first = 0;
        last = 0;
    }
}
}

int inkWidth(const TextRenderer::Line& line)
{
    int first, last;
    inkColumns(line.mask, first, last);
    return last - first + 1;
}

void drawShadow(Canvas& canvas, const Mask& mask, int left, int top, int blur, const Color& color)
{
    int pad = blur * 2 + 2;
    // The margin gives the blur room to spread. Subtracting pad again when painting keeps the
    // offset relative to the unpadded mask.
    Mask soft = mask.padded(pad, pad).blurred(blur);
    canvas.paintMask(soft, left - pad, top - pad, color);
}

void drawText(Canvas& canvas, const TextRenderer::Line& line, float left, float baseline, const TextStyle& style)
{
    int first, last;
    inkColumns(line.mask, first, last);
    // Subtracting first skips the empty columns, so the ink and not the mask's edge lands on left.
    int originX = static_cast<int>(std::lround(left)) - first;
    int originY = static_cast<int>(std::lround(baseline)) - line.baseline;
    // Leaves room for every effect at once: outline 2, glow 5, shadow blur 2 and offset 2 give 2 +
    // 10 + 4 + 2 + 2 = 20.
    int pad = style.outlineWidth + style.glowRadius * 2 + style.shadowBlur * 2 + std::abs(style.shadowOffset) + 2;
    Mask body = line.mask.padded(pad, pad);
    int bodyLeft = originX - pad;
    int bodyTop = originY - pad;

    Mask outlined = style.outlineWidth > 0 ? body.dilated(style.outlineWidth) : body;
    if (style.glowRadius > 0 && style.glow.a > 0.f)
        canvas.paintMask(outlined.dilated(style.glowRadius / 2).blurred(style.glowRadius), bodyLeft, bodyTop,
            style.glow);
    if (style.shadow.a > 0.f && (style.shadowOffset != 0 || style.shadowBlur > 0))
        canvas.paintMask(outlined.blurred(style.shadowBlur), bodyLeft + style.shadowOffset,
            bodyTop + style.shadowOffset, style.shadow);
    if (style.outlineWidth > 0)
        canvas.paintMask(outlined, bodyLeft, bodyTop, style.outline);

    float capTop = static_cast<float>(originY + line.baseline - line.capHeight);
    float capBottom = static_cast<float>(originY + line.baseline);
    // The gradient spans the capitals; descenders below the baseline keep the bottom colour
    // because mix() clamps.
    canvas.paintMask(body, bodyLeft, bodyTop, [&](float, float y) {
        return mix(style.top, style.bottom, (y - capTop) / (capBottom - capTop));
    });
}

void drawTextCentered(Canvas& canvas, const TextRenderer::Line& line, float centerX, float centerY,
    const TextStyle& style)
{
    float width = static_cast<float>(inkWidth(line));
    // Capitals 20 high centred on 40 put the baseline at 50, and descenders don't shift it.
    drawText(canvas, line, centerX - width * 0.5f, centerY + line.capHeight * 0.5f, style);
}
