/*
 * Paints five full-screen pictures and saves them to the files named in the asset table. Each
 * screen function starts from a noise backdrop, lays rings, bullets, panels, figures and text over
 * it, and returns the finished canvas to generateScreens. Later layers cover earlier ones, so the
 * order of calls is part of the design: the vignette comes after the scenery and before the
 * titles, which keeps the lettering at full brightness. The helpers share no state beyond the
 * canvas passed to them and the constants at the top.
 */
#include "assetgen/ScreenArt.hpp"

#include "assetgen/Canvas.hpp"
#include "assetgen/CharacterArt.hpp"
#include "assetgen/Effects.hpp"
#include "assetgen/Noise.hpp"
#include "assetgen/Palette.hpp"
#include "assetgen/Random.hpp"
#include "assetgen/Shapes.hpp"
#include "assetgen/TextRenderer.hpp"
#include "assets/AssetFiles.hpp"
#include "core/DesignSize.hpp"

#include <cmath>
#include <vector>

namespace
{
// The screens below place things at fixed pixels, such as x 960 for the centre, so a change of
// design size means moving those numbers too.
const int W = designWidth;
const int H = designHeight;
const float pi = 3.14159265f;

// Night-blue stone, lit from above, darkening towards the edges.
Canvas drawBackdrop(std::uint32_t seed, const Color& tint)
{
    Canvas canvas(W, H);
    canvas.paintAll([&](float x, float y) {
        // Broad patches come from five octaves at 160 pixels a cell, fine grain from cells of 2
        // pixels. The grain's seed is offset by 5, which none of the octaves uses, as they step by
        // 101.
        float n = noise::fractal(x / 160.f, y / 160.f, seed, 5);
        float grain = noise::value(x / 2.f, y / 2.f, seed + 5u);
        // Light is 1 at the middle of the width, 30% down, and falls off as an ellipse. A bottom
        // corner lies at about 0.99 of the way out, so almost no navy is left there.
        float light = 1.f - std::hypot((x - W * 0.5f) / (W * 0.75f), (y - H * 0.3f) / (H * 0.95f));
        Color base = mix(palette::night, mix(palette::navy, tint, 0.35f), std::clamp(light, 0.f, 1.f));
        // Average noise of 0.5 gives a weight of 0.3 towards the brighter stone, and 0.75 gives
        // 0.6.
        base = mix(base, shade(base, 1.35f), (n - 0.5f) * 1.2f + 0.3f);
        return mix(base, shade(base, 1.15f), (grain - 0.5f) * 0.5f + 0.25f);
    });
    return canvas;
}

// The arena motif: rings and a star, faint, in the middle of a screen.
void drawRings(Canvas& canvas, float cx, float cy, float radius, float alpha)
{
    canvas.fill(cx - radius - 20, cy - radius - 20, cx + radius + 20, cy + radius + 20,
        [&](float x, float y) {
            // The smallest of the three distances is the distance to the nearest ring, so one fill
            // draws them together.
            return std::min(std::min(shape::ring(x, y, cx, cy, radius, 3.f), shape::ring(x, y, cx, cy, radius * 0.82f, 1.2f)),
                shape::ring(x, y, cx, cy, radius * 1.08f, 1.f));
        },
        [&](float, float) { return withAlpha(palette::amber, alpha); });
    for (int point = 0; point < 8; ++point)
    {
        float a0 = point * pi / 4.f;
        // Each line runs three eighths of a turn on, from point 0 to 3, 3 to 6, 6 to 1 and so on.
        // As 3 and 8 share no factor, the eight lines close into a single star.
        float a1 = a0 + pi * 0.75f;
        float ax = cx + std::cos(a0) * radius * 0.8f, ay = cy + std::sin(a0) * radius * 0.8f;
        float bx = cx + std::cos(a1) * radius * 0.8f, by = cy + std::sin(a1) * radius * 0.8f;
        // The ends may lie in either order, so min and max sort them. The margin of 4 leaves room
        // for the line's 1.2 radius and its soft edge.
        canvas.fill(std::min(ax, bx) - 4, std::min(ay, by) - 4, std::max(ax, bx) + 4, std::max(ay, by) + 4,
            [&](float x, float y) { return shape::capsule(x, y, ax, ay, bx, by, 1.2f); },
            [&](float, float) { return withAlpha(palette::teal, alpha * 0.8f); });
    }
}

// One bullet as the game draws it, with a glow around it.
void drawBullet(Canvas& canvas, float cx, float cy, float radius, float alpha)
{
    // The layers go from back to front: glow, dark disc, bright core. Drawn in another order, the
    // dark disc would hide the core.
    canvas.fill(cx - radius * 3, cy - radius * 3, cx + radius * 3, cy + radius * 3,
        [&](float x, float y) { return shape::circle(x, y, cx, cy, radius * 2.6f); },
        [&](float x, float y) {
            float d = std::hypot(x - cx, y - cy) / (radius * 2.6f);
            // The squared falloff reaches 0 exactly at the glow's rim, so the circle shows no
            // edge.
            return rgb(0xFF4A8A, alpha * 0.35f * (1.f - d) * (1.f - d));
        });
    canvas.fill(cx - radius - 2, cy - radius - 2, cx + radius + 2, cy + radius + 2,
        [&](float x, float y) { return shape::circle(x, y, cx, cy, radius); },
        [&](float, float) { return withAlpha(palette::ink, alpha); });
    // The core is smaller than the dark disc under it, and what remains showing is the outline: at
    // radius 9 the core is 7.38, which leaves a rim of about 1.6 pixels.
    canvas.fill(cx - radius - 2, cy - radius - 2, cx + radius + 2, cy + radius + 2,
        [&](float x, float y) { return shape::circle(x, y, cx, cy, radius * 0.82f); },
        [&](float x, float y) {
            // The gradient's centre sits 0.3 of a radius up and to the left, so the pale spot
            // reads as light from the top left.
            float d = std::hypot(x - cx + radius * 0.3f, y - cy + radius * 0.3f) / radius;
            return withAlpha(mix(rgb(0xFFF6C8), rgb(0xE0306E), d * 1.3f), alpha);
        });
}

// A volley frozen in flight: bullets along spiral arms from a source.
void drawSpiral(Canvas& canvas, float cx, float cy, float startAngle, int arms, float alpha)
{
    for (int arm = 0; arm < arms; ++arm)
        for (int step = 0; step < 14; ++step)
        {
            // Bullets lie from 40 to 378 pixels out. Each step also turns the arm by 0.16 radians,
            // which bends it by about 2 radians over its length.
            float distance = 40.f + step * 26.f;
            float angle = startAngle + arm * 2.f * pi / arms + step * 0.16f;
            // Dividing by 16 rather than 14 keeps the last bullet visible, at 3/16 of the full
            // alpha.
            float fade = alpha * (1.f - step / 16.f);
            drawBullet(canvas, cx + std::cos(angle) * distance, cy + std::sin(angle) * distance, 9.f, fade);
        }
}

void drawVignette(Canvas& canvas, float strength)
{
    canvas.paintAll([&](float x, float y) {
        // The distance is 1 at the middle of an edge and about 1.41 in a corner. Darkening starts
        // at 0.6 and would be complete at 1.45, so corners come close to the given strength and
        // the centre is left alone.
        float d = std::hypot((x - W * 0.5f) / (W * 0.5f), (y - H * 0.5f) / (H * 0.5f));
        return rgb(0x000000, strength * smoothstep(0.6f, 1.45f, d));
    });
}

// A dark glass panel with a thin brass edge.
void drawPanel(Canvas& canvas, float left, float top, float width, float height, float alpha, const Color& edge)
{
    float cx = left + width * 0.5f, cy = top + height * 0.5f;
    // One distance function serves the shadow mask, the glass and the edge, so the three line up.
    auto box = [&](float x, float y) { return shape::roundedBox(x, y, cx, cy, width * 0.5f, height * 0.5f, 18.f); };
    // The shadow is worked out on a mask just large enough for the panel.
    const int margin = 4;
    // The mask starts on a whole pixel, while box expects canvas positions. Adding maskLeft and
    // maskTop back inside the fill keeps the shadow's shape true even when the panel starts at a
    // fraction.
    int maskLeft = static_cast<int>(left) - margin;
    int maskTop = static_cast<int>(top) - margin;
    Mask mask(static_cast<int>(width) + 2 * margin, static_cast<int>(height) + 2 * margin);
    mask.fill(0, 0, mask.width, mask.height, [&](float x, float y) { return box(x + maskLeft, y + maskTop); });
    drawShadow(canvas, mask, maskLeft, maskTop + 10, 14, rgb(0x000000, 0.5f * alpha));
    canvas.fill(left - 4, top - 4, left + width + 4, top + height + 4, box, [&](float, float y) {
        return mix(rgb(0x1C2540, 0.78f * alpha), rgb(0x0A0E1A, 0.86f * alpha), (y - top) / height);
    });
    canvas.fill(left - 4, top - 4, left + width + 4, top + height + 4,
        [&](float x, float y) { return std::fabs(box(x, y)) - 1.2f; },
        [&](float, float) { return withAlpha(edge, 0.9f * alpha); });
}

// The look shared by the big titles. Screens with smaller titles take a copy and reduce its
// outline and glow; the game over screen recolours its copy.
TextStyle titleStyle()
{
    TextStyle style;
    style.top = rgb(0xFFF3C4);
    style.bottom = rgb(0xD8891E);
    style.outline = palette::ink;
    style.outlineWidth = 6;
    style.shadow = rgb(0x000000, 0.7f);
    style.shadowOffset = 8;
    style.shadowBlur = 10;
    style.glow = rgb(0xFFAA40, 0.35f);
    style.glowRadius = 24;
    return style;
}

// Sets just the fields that differ for small text; the others keep the defaults of TextStyle.
TextStyle bodyStyle(const Color& top, const Color& bottom)
{
    TextStyle style;
    style.top = top;
    style.bottom = bottom;
    style.outlineWidth = 2;
    style.shadowOffset = 3;
    style.shadowBlur = 3;
    return style;
}

Canvas drawMainMenu(const TextRenderer& text)
{
    Canvas canvas = drawBackdrop(1001u, rgb(0x2A4A70));
    drawRings(canvas, 960.f, 700.f, 470.f, 0.13f);
    drawSpiral(canvas, 330.f, 640.f, 0.3f, 3, 0.9f);
    drawSpiral(canvas, 1590.f, 640.f, 2.1f, 4, 0.9f);
    // The four heroes, caught mid-dodge among the volleys.
    struct Pose
    {
        int player;
        float x, y, angle;
    };
    // Player index, then the centre of the figure in pixels, then the angle handed to rotated.
    const Pose poses[] = {{2, 280.f, 380.f, 20.f}, {0, 560.f, 830.f, -35.f}, {1, 1420.f, 400.f, -15.f}, {3, 1660.f, 860.f, 40.f}};
    for (const Pose& pose : poses)
    {
        // Room around the figure so its corners survive the turn.
        Canvas upright = drawPlayerFigure(pose.player, 3);
        Canvas roomy(upright.width * 3 / 2, upright.height * 3 / 2);
        // The canvas is half as large again, so an offset of a quarter centres the figure: one 100
        // wide gets 150 of room and starts at 25.
        roomy.draw(upright, upright.width / 4, upright.height / 4);
        Canvas figure = roomy.rotated(pose.angle);
        // The position is worked out from the turned canvas's own size, so the pose's point stays
        // the centre whatever size rotated returns.
        canvas.draw(figure, static_cast<int>(pose.x) - figure.width / 2, static_cast<int>(pose.y) - figure.height / 2);
    }
    // The button column rests on a calm, dark panel.
    drawPanel(canvas, 823.f, 420.f, 274.f, 606.f, 0.95f, palette::amber);
    drawVignette(canvas, 0.75f);
    drawTextCentered(canvas, text.render("Ostrel", TextRenderer::Font::Bold, 210, 6.f), 960.f, 230.f, titleStyle());
    drawTextCentered(canvas, text.render("DODGE  -  DASH  -  SURVIVE", TextRenderer::Font::Bold, 30, 6.f), 960.f, 360.f,
        bodyStyle(rgb(0xBFF7F0), palette::teal));
    return canvas;
}

Canvas drawCredits(const TextRenderer& text)
{
    Canvas canvas = drawBackdrop(2002u, rgb(0x3A3060));
    drawRings(canvas, 960.f, 560.f, 520.f, 0.08f);
    drawPanel(canvas, 420.f, 170.f, 1080.f, 820.f, 1.f, palette::amber);
    drawVignette(canvas, 0.7f);

    TextStyle title = titleStyle();
    title.outlineWidth = 4;
    title.glowRadius = 14;
    drawTextCentered(canvas, text.render("Ostrel", TextRenderer::Font::Bold, 110, 3.f), 960.f, 262.f, title);
    drawTextCentered(canvas, text.render("A top-down arena game for one to four players", TextRenderer::Font::Regular, 28),
        960.f, 350.f, bodyStyle(rgb(0xFFFFFF), rgb(0xC9D3E6)));

    struct Entry
    {
        const char* heading;
        const char* line1;
        const char* line2;
    };
    const Entry entries[] = {
        {"Built with SFML", "Simple and Fast Multimedia Library - graphics, windows, sound",
            "Copyright Laurent Gomila and contributors - zlib/libpng licence"},
        {"Maps read with rapidxml", "Copyright 2006-2009 Marcin Kalicinski", "Boost Software Licence 1.0 or MIT licence"},
        {"Text set in DejaVu Sans", "Bitstream Vera Fonts copyright 2003 Bitstream, Inc.; DejaVu changes are public domain",
            "Bitstream Vera font licence - full text in assets/Fonts/LICENSE"},
        {"Art, music and arena", "Drawn, composed and built by the Ostrel team with our own generator", ""},
    };
    // Entries start 132 pixels apart, at 440, 572, 704 and 836. The last has no second line, which
    // would have fallen at 914, among the figures drawn from 905 down. A longer list needs those
    // figures moved.
    float y = 440.f;
    for (const Entry& entry : entries)
    {
        drawTextCentered(canvas, text.render(entry.heading, TextRenderer::Font::Bold, 34, 1.f), 960.f, y,
            bodyStyle(palette::amberLight, palette::amber));
        drawTextCentered(canvas, text.render(entry.line1, TextRenderer::Font::Regular, 24), 960.f, y + 44.f,
            bodyStyle(rgb(0xF2F4F8), rgb(0xC6CEDC)));
        // An empty second line is skipped, so nothing is rendered for it.
        if (entry.line2[0] != '\0')
            drawTextCentered(canvas, text.render(entry.line2, TextRenderer::Font::Regular, 22), 960.f, y + 78.f,
                bodyStyle(rgb(0xB8C4D8), rgb(0x98A4BC)));
        y += 132.f;
    }
    for (int player = 0; player < 4; ++player)
    {
        Canvas figure = drawPlayerFigure(player, 1);
        // Four slots of 100 pixels run from 760 to 1160, centred on 960, and each figure starts 18
        // pixels into its slot.
        canvas.draw(figure, 960 - 2 * 100 + player * 100 + 18, 905);
    }
    return canvas;
}

Canvas drawOptions(const TextRenderer& text)
{
    Canvas canvas = drawBackdrop(3003u, rgb(0x205060));
    drawRings(canvas, 960.f, 560.f, 560.f, 0.06f);
    drawVignette(canvas, 0.6f);
    TextStyle title = titleStyle();
    title.outlineWidth = 4;
    title.glowRadius = 14;
    drawTextCentered(canvas, text.render("Options", TextRenderer::Font::Bold, 84, 2.f), 960.f, 100.f, title);

    // The settings rows at (200, 300), (200, 400), (200, 500) and (200, 600), 500 x 48 each:
    // fullscreen, rumble, volume, effects.
    drawPanel(canvas, 170.f, 220.f, 560.f, 460.f, 1.f, palette::amber);
    drawText(canvas, text.render("GAME", TextRenderer::Font::Bold, 26, 4.f), 200.f, 268.f,
        bodyStyle(rgb(0xBFF7F0), palette::teal));

    // The four player panels at (800, 200) + (0 or 500, 0 or 250), 500 x 250.
    const Color accents[4] = {rgb(0x8890B0), rgb(0xF2F4F8), rgb(0x6ACF62), rgb(0xFF6A50)};
    const char* names[4] = {"PLAYER 1", "PLAYER 2", "PLAYER 3", "PLAYER 4"};
    for (int player = 0; player < 4; ++player)
    {
        // The remainder picks the column and the quotient the row: player 3 lands at (1306, 456).
        // The inset of 6 and the size of 488 x 238 leave 12 pixels between neighbours.
        float left = 800.f + (player % 2) * 500.f + 6.f;
        float top = 200.f + (player / 2) * 250.f + 6.f;
        drawPanel(canvas, left, top, 488.f, 238.f, 1.f, accents[player]);
        // The coloured bar is 5 pixels wide and 208 high, centred on the panel's height.
        canvas.fill(left, top + 14.f, left + 6.f, top + 226.f,
            [&](float x, float y) { return shape::roundedBox(x, y, left + 3.f, top + 120.f, 2.5f, 104.f, 2.f); },
            [&](float, float) { return accents[player]; });
        TextRenderer::Line name = text.render(names[player], TextRenderer::Font::Bold, 26, 3.f);
        // Subtracting the drawn width aligns the name to the right, ending 18 pixels inside the
        // panel.
        drawText(canvas, name, left + 470.f - inkWidth(name), top + 40.f, bodyStyle(accents[player], shade(accents[player], 0.75f)));
        // The player's character, clear of the key and gamepad pictures (they end at x 351).
        Canvas figure = drawPlayerFigure(player, 2);
        canvas.draw(figure, static_cast<int>(left) + 352, static_cast<int>(top) + 70);
    }
    drawTextCentered(canvas, text.render("Click a key, or press Return on it, then press the new key", TextRenderer::Font::Regular, 22), 1300.f,
        735.f, bodyStyle(rgb(0xB8C4D8), rgb(0x98A4BC)));
    return canvas;
}

// The level picker's backdrop: its title over the menu's colours; the game
// lays the arenas' cards over the dark panel.
Canvas drawLevels(const TextRenderer& text)
{
    Canvas canvas = drawBackdrop(5005u, rgb(0x2A4A70));
    drawRings(canvas, 960.f, 600.f, 520.f, 0.08f);
    // Centred on x 960, and ending 30 pixels above the bottom of the screen.
    drawPanel(canvas, 130.f, 180.f, 1660.f, 870.f, 0.9f, palette::amber);
    drawVignette(canvas, 0.7f);
    TextStyle title = titleStyle();
    title.outlineWidth = 4;
    title.glowRadius = 14;
    drawTextCentered(canvas, text.render("Choose an Arena", TextRenderer::Font::Bold, 84, 2.f), 960.f, 100.f, title);
    return canvas;
}

Canvas drawGameOver(const TextRenderer& text)
{
    Canvas canvas = drawBackdrop(4004u, rgb(0x6A1A28));
    drawRings(canvas, 960.f, 540.f, 430.f, 0.1f);
    Random random(44u);
    for (int bullet = 0; bullet < 70; ++bullet)
    {
        float angle = random.range(0.f, 2.f * pi);
        // Bullets keep at least 380 pixels away sideways and, with the 0.6 squeeze, 228 up or
        // down. That leaves the middle free for the title.
        float distance = random.range(380.f, 1100.f);
        drawBullet(canvas, 960.f + std::cos(angle) * distance, 540.f + std::sin(angle) * distance * 0.6f,
            random.range(6.f, 11.f), random.range(0.35f, 0.9f));
    }
    drawVignette(canvas, 0.85f);
    TextStyle title = titleStyle();
    title.top = rgb(0xFFD6C8);
    title.bottom = rgb(0xC8302A);
    title.glow = rgb(0xFF4030, 0.35f);
    drawTextCentered(canvas, text.render("Game Over", TextRenderer::Font::Bold, 170, 4.f), 960.f, 470.f, title);
    return canvas;
}
}

bool generateScreens(const std::string& assetDirectory, const TextRenderer& text)
{
    auto path = [&](const AssetFile& screen) { return assetDirectory + "/" + screen.file; };
    bool ok = drawMainMenu(text).save(path(assetFiles::mainMenuScreen));
    // The save stands before "&& ok", so one failure does not stop the later screens from being
    // written. The result is true when all five were saved.
    ok = drawCredits(text).save(path(assetFiles::creditsScreen)) && ok;
    ok = drawOptions(text).save(path(assetFiles::optionsScreen)) && ok;
    ok = drawGameOver(text).save(path(assetFiles::gameOverScreen)) && ok;
    ok = drawLevels(text).save(path(assetFiles::levelsScreen)) && ok;
    return ok;
}
