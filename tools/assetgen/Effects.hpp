#pragma once

#include "assetgen/Canvas.hpp"
#include "assetgen/TextRenderer.hpp"

// How a line of text is dressed: a vertical gradient fill, an outline, a
// soft drop shadow and an optional glow, the same recipe on every screen.
struct TextStyle
{
    Color top = rgb(0xFFFFFF);
    Color bottom = rgb(0xDDDDDD);
    Color outline = rgb(0x101018);
    int outlineWidth = 0;
    Color shadow = rgb(0x000000, 0.6f);
    int shadowOffset = 0;
    int shadowBlur = 0;
    Color glow = rgb(0xFFFFFF, 0.f);
    int glowRadius = 0;
};

// Draws a rendered line with its baseline at `baseline` and its ink starting at `left`.
void drawText(Canvas& canvas, const TextRenderer::Line& line, float left, float baseline, const TextStyle& style);

// Draws a line with its ink centred on centerX and its capitals centred on centerY.
void drawTextCentered(Canvas& canvas, const TextRenderer::Line& line, float centerX, float centerY,
    const TextStyle& style);

// The width of the ink of a rendered line.
int inkWidth(const TextRenderer::Line& line);

// A blurred copy of `mask` painted at an offset: the soft shadow under a shape.
void drawShadow(Canvas& canvas, const Mask& mask, int left, int top, int blur, const Color& color);
