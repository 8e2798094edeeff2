/*
 * Paints the arena's tile atlas into one canvas and saves it. A tile's id fixes its cell in the
 * grid, and the drawing functions turn the id into pixel offsets and blend straight into the
 * shared canvas. Order matters: a slab or wall piece goes down first and covers its whole cell,
 * then details are layered on it from back to front. Shapes are mostly given as signed distances,
 * negative inside, with a second function for the colour. Seeds are fixed numbers, so each tile's
 * random details are tied to its own call.
 */
#include "assetgen/TileArt.hpp"

#include "assetgen/Canvas.hpp"
#include "assetgen/Noise.hpp"
#include "assetgen/Palette.hpp"
#include "assetgen/Random.hpp"
#include "assetgen/Shapes.hpp"
#include "assets/AssetFiles.hpp"

#include <cmath>
#include <functional>

namespace
{
// Many offsets below are written for 32-pixel tiles (centres at 15.5 or 16, gradients over 32), so
// a new tile size means changing those as well.
const int S = tile::tileSize;

// Ids run row by row through the atlas. With 8 columns, for example, id 10 would sit in column 2
// of row 1, at pixel (64, 32).
int tileLeft(int id)
{
    return (id % tile::columns) * S;
}

int tileTop(int id)
{
    return (id / tile::columns) * S;
}

// A stone slab: mottled noise that wraps at the tile edge, a lit top-left
// bevel and a grout line along the bottom and right.
void drawFloor(Canvas& canvas, int id, std::uint32_t seed, float tone = 0.f)
{
    int left = tileLeft(id);
    int top = tileTop(id);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x)
        {
            // Across the tile the coordinate runs from 0 to 32 / 8 = 4, which matches the last
            // argument, the wrap length. Changing the divisor means changing that 4 too, or the
            // mottling no longer meets at the edges.
            float coarse = noise::fractal(x / 8.f, y / 8.f, seed, 3, 4);
            float fine = noise::value(x / 1.5f, y / 1.5f, seed + 7u);
            // Coarse noise is stretched around the middle and fine noise adds a little grain.
            // Coarse 0.7, fine 0.5 and tone 0 give 0.5 + 0.32 = 0.82, near the light end.
            float t = 0.5f + (coarse - 0.5f) * 1.6f + (fine - 0.5f) * 0.25f + tone;
            Color color = mix(palette::floorDark, palette::floorLight, t);
            // The first match wins, so grout also takes the two corners where it meets the lit
            // edge. The slightly darker line just inside the grout finishes the bevel.
            if (x == S - 1 || y == S - 1)
                color = palette::grout;
            else if (x == 0 || y == 0)
                color = mix(color, rgb(0x8B9A9C), 0.45f);
            else if (x == S - 2 || y == S - 2)
                color = shade(color, 0.86f);
            canvas.blend(left + x, top + y, color, 1.f);
        }
}

// Darkens the floor near walls that stand above (north) or to the left
// (west): the light comes from the top left.
void castShadow(Canvas& canvas, int id, bool north, bool west, bool cornerOnly)
{
    int left = tileLeft(id);
    int top = tileTop(id);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x)
        {
            // Overlapping shadows take the stronger value instead of adding up, so the corner
            // under two walls is no darker than the strip beside one.
            float shadow = 0.f;
            if (north)
                shadow = std::max(shadow, 1.f - smoothstep(0.f, 11.f, static_cast<float>(y)));
            if (west)
                shadow = std::max(shadow, 1.f - smoothstep(0.f, 11.f, static_cast<float>(x)));
            // Measured from the tile's top-left corner, this gives a quarter-round shadow for a
            // wall that touches the tile only diagonally.
            if (cornerOnly)
                shadow = std::max(shadow, 1.f - smoothstep(0.f, 11.f, std::hypot(static_cast<float>(x),
                    static_cast<float>(y))));
            // Strength is 1 right at the wall and 0 from 11 pixels on, so the darkest pixels get
            // 0.55 of the shadow colour.
            canvas.blend(left + x, top + y, rgb(0x0A0C14), shadow * 0.55f);
        }
}

// Draws two wandering lines of up to six short segments, each segment starting where the last one
// ended. All numbers come from one random sequence, so an added or removed draw reshapes
// everything after it.
void drawCracks(Canvas& canvas, int id, std::uint32_t seed)
{
    Random random(seed);
    int left = tileLeft(id);
    int top = tileTop(id);
    for (int crack = 0; crack < 2; ++crack)
    {
        float x = random.range(6.f, 26.f);
        float y = random.range(6.f, 26.f);
        float angle = random.range(0.f, 6.283f);
        for (int segment = 0; segment < 6; ++segment)
        {
            float length = random.range(2.5f, 5.f);
            float nx = x + std::cos(angle) * length;
            float ny = y + std::sin(angle) * length;
            float ax = left + x, ay = top + y, bx = left + nx, by = top + ny;
            canvas.fill(std::min(ax, bx) - 2, std::min(ay, by) - 2, std::max(ax, bx) + 2, std::max(ay, by) + 2,
                [&](float px, float py) { return shape::capsule(px, py, ax, ay, bx, by, 0.55f); },
                [](float, float) { return rgb(0x262E34); });
            // The same segment one pixel lower, thin and pale, reads as the lit lower lip of the
            // crack. Its fill box is moved down by one pixel to match.
            canvas.fill(std::min(ax, bx) - 2, std::min(ay, by) - 1, std::max(ax, bx) + 2, std::max(ay, by) + 3,
                [&](float px, float py) { return shape::capsule(px, py, ax, ay + 1.f, bx, by + 1.f, 0.4f); },
                [](float, float) { return rgb(0x8B9A9C, 0.35f); });
            x = nx;
            y = ny;
            // The heading changes by at most 0.9 radians, about 52 degrees, so the crack bends but
            // doesn't double back in one step.
            angle += random.range(-0.9f, 0.9f);
            // A crack whose tip comes close to the tile's edge ends early.
            if (x < 2 || y < 2 || x > 29 || y > 29)
                break;
        }
    }
}

// Blends patches of moss over a slab that is already drawn; a larger `amount` lowers the noise
// level at which moss starts and so covers more of the tile.
void drawMoss(Canvas& canvas, int id, std::uint32_t seed, float amount)
{
    int left = tileLeft(id);
    int top = tileTop(id);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x)
        {
            // With amount 0, moss begins at noise 0.5 and is full at 0.68; with 0.15 the range is
            // 0.35 to 0.53.
            float n = noise::fractal(x / 5.f, y / 5.f, seed, 3);
            // Distance to the nearest side, in units of 16 pixels: 0 on the outermost pixels and
            // 15 / 16 in the middle. The fade is over at 0.45, a little more than 7 pixels in.
            float edge = std::min(std::min(x, y), std::min(S - 1 - x, S - 1 - y)) / 16.f;
            // Patches fade out before the tile edge so no square outline shows.
            float density = smoothstep(0.5f - amount, 0.68f - amount, n) * smoothstep(0.f, 0.45f, edge);
            float speck = noise::value(x / 1.2f, y / 1.2f, seed + 3u);
            canvas.blend(left + x, top + y, mix(palette::moss, palette::mossLight, speck), density * 0.9f);
        }
}

// Scatters seven small stones, finishing each before the next, so a later stone and its shadow can
// lie over an earlier one.
void drawPebbles(Canvas& canvas, int id, std::uint32_t seed)
{
    Random random(seed);
    int left = tileLeft(id);
    int top = tileTop(id);
    for (int pebble = 0; pebble < 7; ++pebble)
    {
        float cx = left + random.range(5.f, 27.f);
        float cy = top + random.range(5.f, 27.f);
        float r = random.range(1.2f, 2.6f);
        // The shadow is the same circle moved 0.8 pixels down and right, away from the light, and
        // has to be drawn before the stone that covers most of it.
        canvas.fill(cx - r - 2, cy - r - 2, cx + r + 3, cy + r + 3,
            [&](float px, float py) { return shape::circle(px, py, cx + 0.8f, cy + 0.8f, r); },
            [](float, float) { return rgb(0x20282E, 0.6f); });
        // The shade follows the diagonal: 0 at the leftmost or topmost point, 0.5 in the centre
        // and 1 at the rightmost or lowest point. The same formula, with other sizes, rounds off
        // several shapes below.
        canvas.fill(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
            [&](float px, float py) { return shape::circle(px, py, cx, cy, r); },
            [&](float px, float py) { return mix(rgb(0x9AA6A4), rgb(0x5E6A6C), ((px - cx) + (py - cy)) / (2 * r) + 0.5f); });
    }
}

// Lays a metal plate with four dark slots on a finished slab. The centre is at 15.5 because the
// tile's pixels run from 0 to 31.
void drawGrate(Canvas& canvas, int id)
{
    float cx = tileLeft(id) + 15.5f;
    float cy = tileTop(id) + 15.5f;
    canvas.fill(cx - 13, cy - 13, cx + 13, cy + 13,
        [&](float px, float py) { return shape::roundedBox(px, py, cx, cy, 11.5f, 11.5f, 3.f); },
        [&](float, float py) { return mix(rgb(0x7B8489), rgb(0x3C4449), (py - cy + 12) / 24.f); });
    for (int slot = 0; slot < 4; ++slot)
    {
        // Slot centres fall at -7.5, -2.5, 2.5 and 7.5 from the middle, so the set is symmetrical.
        float sy = cy - 7.5f + slot * 5.f;
        canvas.fill(cx - 10, sy - 3, cx + 10, sy + 3,
            [&](float px, float py) { return shape::roundedBox(px, py, cx, sy, 8.f, 1.4f, 1.4f); },
            [](float, float) { return rgb(0x0B0E12); });
    }
    // Taking the absolute distance minus 0.5 turns the filled plate into a line one pixel wide
    // along its edge. It comes last so that it covers the plate's border.
    canvas.fill(cx - 13, cy - 13, cx + 13, cy + 13,
        [&](float px, float py) { return std::fabs(shape::roundedBox(px, py, cx, cy, 11.5f, 11.5f, 3.f)) - 0.5f; },
        [](float, float) { return palette::ink; });
}

// An engraved ring of runes that glows faintly amber.
void drawRune(Canvas& canvas, int id)
{
    float cx = tileLeft(id) + 15.5f;
    float cy = tileTop(id) + 15.5f;
    canvas.fill(cx - 14, cy - 14, cx + 14, cy + 14,
        [&](float px, float py) { return shape::circle(px, py, cx, cy, 13.f); },
        [&](float px, float py) {
            // The glow's alpha falls evenly from 0.18 in the centre to 0 at radius 13, where the
            // circle ends, so no rim shows.
            float d = std::hypot(px - cx, py - cy);
            return withAlpha(palette::amber, 0.18f * (1.f - d / 13.f));
        });
    canvas.fill(cx - 12, cy - 12, cx + 12, cy + 12,
        [&](float px, float py) { return shape::ring(px, py, cx, cy, 10.f, 0.9f); },
        [](float, float) { return rgb(0xF2A93B, 0.85f); });
    for (int mark = 0; mark < 6; ++mark)
    {
        // 1.0472 radians is 60 degrees, so six marks go once round. Each runs from radius 5 to 8,
        // clear of the ring at 10.
        float angle = mark * 1.0472f;
        float ax = cx + std::cos(angle) * 5.f, ay = cy + std::sin(angle) * 5.f;
        float bx = cx + std::cos(angle) * 8.f, by = cy + std::sin(angle) * 8.f;
        canvas.fill(cx - 10, cy - 10, cx + 10, cy + 10,
            [&](float px, float py) { return shape::capsule(px, py, ax, ay, bx, by, 0.8f); },
            [](float, float) { return rgb(0xFFD88A, 0.9f); });
    }
    canvas.fill(cx - 3, cy - 3, cx + 3, cy + 3,
        [&](float px, float py) { return shape::circle(px, py, cx, cy, 2.f); },
        [](float, float) { return palette::amberLight; });
}

// Inlays a cross of two brass strips with a round boss on the crossing.
void drawBrass(Canvas& canvas, int id)
{
    float left = static_cast<float>(tileLeft(id));
    float top = static_cast<float>(tileTop(id));
    auto brass = [&](float, float py) { return mix(rgb(0xE8C070), rgb(0x9C6A24), (py - top) / 32.f); };
    // A half length of 16 around 15.5 reaches just past both sides of the tile, so the strip runs
    // right up to the edges with no rounded end showing.
    canvas.fill(left, top + 13, left + 31, top + 18,
        [&](float px, float py) { return shape::roundedBox(px, py, left + 15.5f, top + 15.5f, 16.f, 2.f, 0.5f); }, brass);
    canvas.fill(left + 13, top, left + 18, top + 31,
        [&](float px, float py) { return shape::roundedBox(px, py, left + 15.5f, top + 15.5f, 2.f, 16.f, 0.5f); }, brass);
    // The boss must follow both strips, as it hides where they cross. Its shade is 31 / 40 - 0.2 =
    // 0.575 in the centre and gets darker to the lower right.
    canvas.fill(left + 10, top + 10, left + 21, top + 21,
        [&](float px, float py) { return shape::circle(px, py, left + 15.5f, top + 15.5f, 4.5f); },
        [&](float px, float py) { return mix(rgb(0xFFE6A8), rgb(0xA7742C), ((px - left) + (py - top)) / 40.f - 0.2f); });
    canvas.fill(left + 10, top + 10, left + 21, top + 21,
        [&](float px, float py) { return shape::ring(px, py, left + 15.5f, top + 15.5f, 4.5f, 0.5f); },
        [](float, float) { return rgb(0x4A3010); });
}

// A soft round light that fades out towards its rim.
void drawGlow(Canvas& canvas, float cx, float cy, float radius, Color color, float strength)
{
    // The fill box reaches 16 pixels each way, so a radius above that would be cut off square;
    // callers pass 14 or 15.
    canvas.fill(cx - 16, cy - 16, cx + 16, cy + 16,
        [&](float px, float py) { return shape::circle(px, py, cx, cy, radius); },
        [&](float px, float py) {
            float d = std::hypot(px - cx, py - cy) / radius;
            // The squared falloff keeps the light near the centre: halfway out, only a quarter of
            // `strength` is left.
            return withAlpha(color, strength * (1.f - d) * (1.f - d));
        });
}

// Builds the lamp from the back forwards: teal light on the slab, a dark housing, the lens, then
// an ink ring that covers the housing's edge.
void drawLamp(Canvas& canvas, int id)
{
    float cx = tileLeft(id) + 15.5f;
    float cy = tileTop(id) + 15.5f;
    drawGlow(canvas, cx, cy, 15.f, palette::teal, 0.35f);
    canvas.fill(cx - 8, cy - 8, cx + 8, cy + 8,
        [&](float px, float py) { return shape::circle(px, py, cx, cy, 6.f); },
        [](float, float) { return rgb(0x394146); });
    // Adding 1 to both offsets moves the brightest point one pixel up and left of the centre, on
    // the side the light comes from.
    canvas.fill(cx - 8, cy - 8, cx + 8, cy + 8,
        [&](float px, float py) { return shape::circle(px, py, cx, cy, 4.2f); },
        [&](float px, float py) { return mix(rgb(0xE6FFFB), palette::teal, std::hypot(px - cx + 1, py - cy + 1) / 4.f); });
    canvas.fill(cx - 8, cy - 8, cx + 8, cy + 8,
        [&](float px, float py) { return shape::ring(px, py, cx, cy, 6.f, 0.6f); },
        [](float, float) { return palette::ink; });
}

// A raised block of dark stone. Edges towards open floor get a rim: lit on
// the north and west, dark on the east, and a front face on the south.
void drawWall(Canvas& canvas, int id, int mask, std::uint32_t seed)
{
    // A set bit means that more wall continues on that side, and a clear bit means open floor.
    // Mask 11 (1 + 2 + 8) is thus open only to the south.
    bool north = mask & 1, east = mask & 2, south = mask & 4, west = mask & 8;
    int left = tileLeft(id);
    int top = tileTop(id);
    // Only a wall open to the south shows its front: 9 rows, from 23 to 31.
    int faceHeight = south ? 0 : 9;
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x)
        {
            float n = noise::fractal(x / 7.f, y / 7.f, seed, 3, 0);
            float fine = noise::value(x / 1.7f, y / 1.7f, seed + 11u);
            Color color = mix(shade(palette::wallTop, 0.8f), shade(palette::wallTop, 1.18f), n + (fine - 0.5f) * 0.3f);
            // Capstones: two slabs per tile, offset every other row.
            bool seam = (y == 15) || (x == ((y < 16) ? 15 : 7)) || (x == ((y < 16) ? 31 : 23) && y < 32);
            // Seams fall at x 15 and 31 in the upper half and at 7 and 23 in the lower half, so
            // the 16-pixel slabs are shifted by 8.
            if (seam)
                color = shade(color, 0.7f);
            int faceTop = S - faceHeight;
            // With wall to the south, faceTop is 32 and no row gets in here, which also keeps the
            // division by a zero faceHeight from being reached.
            if (y >= faceTop)
            {
                float t = static_cast<float>(y - faceTop) / faceHeight;
                color = mix(palette::wallFace, shade(palette::wallFace, 0.55f), t);
                int brickRow = (y - faceTop) / 4;
                int offset = (brickRow % 2) * 5;
                // Every fourth row is mortar, rows 26 and 30. Upright joints stand at x 0, 10, 20
                // and 30 in even brick rows and at 5, 15 and 25 in odd ones.
                if ((y - faceTop) % 4 == 3 || (x + offset) % 10 == 0)
                    color = shade(color, 0.65f);
                // Set after the mortar so that the lip between top and front stays one unbroken
                // light line.
                if (y == faceTop)
                    color = shade(palette::wallLight, 0.8f);
            }
            else
            {
                // The rim fades inwards with 0.75, 0.55 and 0.35 on rows 0 to 2; row 0 is then
                // covered by the outline below.
                if (!north && y < 3)
                    color = mix(color, palette::wallLight, 0.75f - y * 0.2f);
                if (!west && x < 3)
                    color = mix(color, palette::wallLight, 0.6f - x * 0.17f);
                // The dark rim grows outwards instead, from 0.65 at x 29 to 0.95 at x 31.
                if (!east && x > S - 4)
                    color = mix(color, palette::wallDark, 0.5f + (x - (S - 4)) * 0.15f);
            }
            // The ink outline comes last and overrides all shading. Sides with a wall neighbour
            // get none, so joined pieces read as one block.
            if ((!north && y == 0) || (!west && x == 0) || (!east && x == S - 1) || (!south && y == S - 1))
                color = palette::ink;
            canvas.blend(left + x, top + y, color, 1.f);
        }
}

// A bullet port set into the wall: brass collar, dark muzzle, ember glow,
// with the barrel pointing along (dx, dy).
void drawTurret(Canvas& canvas, int id, float dx, float dy)
{
    float cx = tileLeft(id) + 16.f;
    float cy = tileTop(id) + 16.f;
    // The muzzle lies 12 pixels from the centre only if (dx, dy) has length 1, which is why the
    // diagonal port passes 0.7071 twice.
    float bx = cx + dx * 12.f, by = cy + dy * 12.f;
    canvas.fill(cx - 16, cy - 16, cx + 16, cy + 16,
        [&](float px, float py) { return shape::circle(px, py, cx + 1.5f, cy + 1.5f, 11.f); },
        [](float, float) { return rgb(0x000000, 0.45f); });
    // The ink capsule is 1.2 wider than the metal one drawn over it, and what sticks out forms the
    // outline.
    canvas.fill(cx - 16, cy - 16, cx + 16, cy + 16,
        [&](float px, float py) { return shape::capsule(px, py, cx, cy, bx, by, 5.5f); },
        [](float, float) { return palette::ink; });
    // The cross product gives the signed distance from the barrel's axis, so the shade changes
    // across the barrel and not along it: -4 gives 0, the axis 0.5 and +4 gives 1. This too needs
    // a direction of length 1.
    canvas.fill(cx - 16, cy - 16, cx + 16, cy + 16,
        [&](float px, float py) { return shape::capsule(px, py, cx, cy, bx, by, 4.3f); },
        [&](float px, float py) { return mix(rgb(0x8C949E), rgb(0x3A4048), ((px - cx) * dy - (py - cy) * dx) / 8.f + 0.5f); });
    // The collar goes over the barrel's root, so the barrel seems to come out from under it.
    canvas.fill(cx - 12, cy - 12, cx + 12, cy + 12,
        [&](float px, float py) { return shape::circle(px, py, cx, cy, 9.5f); },
        [](float, float) { return palette::ink; });
    canvas.fill(cx - 12, cy - 12, cx + 12, cy + 12,
        [&](float px, float py) { return shape::circle(px, py, cx, cy, 8.5f); },
        [&](float px, float py) { return mix(rgb(0xF4CF7E), rgb(0x8A5A1C), ((px - cx) + (py - cy)) / 17.f + 0.5f); });
    canvas.fill(cx - 8, cy - 8, cx + 8, cy + 8,
        [&](float px, float py) { return shape::circle(px, py, cx, cy, 5.5f); },
        [](float, float) { return rgb(0x1A0C08); });
    // The ember is moved 1.5 pixels towards the muzzle, but its colour is still measured from the
    // port's centre, so the side facing the muzzle is redder.
    canvas.fill(cx - 6, cy - 6, cx + 6, cy + 6,
        [&](float px, float py) { return shape::circle(px, py, cx + dx * 1.5f, cy + dy * 1.5f, 3.2f); },
        [&](float px, float py) { return mix(rgb(0xFFE0A0), palette::ember, std::hypot(px - cx, py - cy) / 3.5f); });
    canvas.fill(bx - 5, by - 5, bx + 5, by + 5,
        [&](float px, float py) { return shape::circle(px, py, bx, by, 2.3f); },
        [](float, float) { return rgb(0x0A0608); });
}

// Draws a bowl of fire and its glow on a finished wall piece. It is centred on row 13, so the bowl
// with its outline ends at row 21, above the front face that starts at row 23.
void drawBrazier(Canvas& canvas, int id)
{
    float cx = tileLeft(id) + 16.f;
    float cy = tileTop(id) + 13.f;
    drawGlow(canvas, cx, cy, 15.f, palette::amber, 0.45f);
    canvas.fill(cx - 10, cy - 10, cx + 10, cy + 10,
        [&](float px, float py) { return shape::circle(px, py, cx, cy, 8.f); },
        [](float, float) { return palette::ink; });
    canvas.fill(cx - 10, cy - 10, cx + 10, cy + 10,
        [&](float px, float py) { return shape::circle(px, py, cx, cy, 7.f); },
        [&](float px, float py) { return mix(rgb(0xC09050), rgb(0x5A3A18), ((px - cx) + (py - cy)) / 14.f + 0.5f); });
    // The hottest point lies one pixel above the bowl's centre, and the colour reaches ember 5
    // pixels from it.
    canvas.fill(cx - 7, cy - 7, cx + 7, cy + 7,
        [&](float px, float py) { return shape::circle(px, py, cx, cy, 5.f); },
        [&](float px, float py) { return mix(rgb(0xFFF2C0), palette::ember, std::hypot(px - cx, py - cy + 1) / 5.f); });
}

// Draws a two-tone gem over its own glow on a finished wall piece.
void drawCrystal(Canvas& canvas, int id)
{
    float cx = tileLeft(id) + 16.f;
    float cy = tileTop(id) + 12.f;
    drawGlow(canvas, cx, cy, 14.f, palette::teal, 0.45f);
    // The sum is 1 on the diamond's edge, so the result is 0 there and negative inside. The factor
    // 4 brings the slope nearer to real pixels: about 0.9 per pixel sideways and 0.5 upwards.
    // `grow` widens the shape for the outline.
    auto diamond = [&](float px, float py, float grow) {
        return (std::fabs(px - cx) / (4.5f + grow) + std::fabs(py - cy) / (8.f + grow) - 1.f) * 4.f;
    };
    canvas.fill(cx - 8, cy - 11, cx + 8, cy + 11, [&](float px, float py) { return diamond(px, py, 1.f); },
        [](float, float) { return palette::ink; });
    // A hard change of colour at the middle line gives the gem two facets, the lit one on the
    // left.
    canvas.fill(cx - 8, cy - 11, cx + 8, cy + 11, [&](float px, float py) { return diamond(px, py, 0.f); },
        [&](float px, float) { return px < cx ? rgb(0xC8FFF6) : rgb(0x25A89A); });
}

// Foreground: ivy hanging from the wall above, drawn over the players.
void drawVines(Canvas& canvas, int id, std::uint32_t seed)
{
    // No slab or wall is drawn under this tile, so the ivy is all that gets painted in its cell.
    Random random(seed);
    float left = static_cast<float>(tileLeft(id));
    float top = static_cast<float>(tileTop(id));
    for (int strand = 0; strand < 4; ++strand)
    {
        // Strands start 7.5 pixels apart, at 4, 11.5, 19 and 26.5, each moved by up to 1.5.
        float x = left + 4.f + strand * 7.5f + random.range(-1.5f, 1.5f);
        float length = random.range(12.f, 24.f);
        canvas.fill(x - 2, top, x + 2, top + length,
            [&](float px, float py) { return shape::capsule(px, py, x, top, x + 1.f, top + length, 0.7f); },
            [](float, float) { return rgb(0x2E4A1C); });
        // The gap to the next leaf is drawn anew each time, so the number of leaves varies and
        // with it the random numbers left for later strands.
        for (float y = top + 2.f; y < top + length; y += random.range(3.f, 5.f))
        {
            float side = random.uniform() < 0.5f ? -1.f : 1.f;
            float lx = x + side * 2.2f;
            float ly = y;
            // The dark leaf is slightly larger and goes first, which leaves an outline that sets
            // the leaf off from the stem and its neighbours.
            canvas.fill(lx - 4, ly - 4, lx + 4, ly + 4,
                [&](float px, float py) { return shape::ellipse(px, py, lx, ly, 2.8f, 1.9f) - 0.6f; },
                [](float, float) { return rgb(0x1C2C12); });
            canvas.fill(lx - 4, ly - 4, lx + 4, ly + 4,
                [&](float px, float py) { return shape::ellipse(px, py, lx, ly, 2.6f, 1.7f); },
                [&](float px, float py) { return mix(palette::mossLight, palette::moss, (py - ly + px - lx) / 4.f + 0.5f); });
        }
    }
}

// Draws a pointed cloth with a ring emblem, hung from a rod; like the ivy, it has no ground
// beneath it.
void drawBanner(Canvas& canvas, int id)
{
    float left = static_cast<float>(tileLeft(id));
    float top = static_cast<float>(tileTop(id));
    // The larger of two distances keeps only what is inside both limits: 10 pixels either side of
    // the middle, and between the top and the slanted hem. The hem is at 26 in the middle and
    // rises to 21 at the sides.
    auto cloth = [&](float px, float py) {
        float halfWidth = 10.f;
        float cx = left + 16.f;
        float bottom = top + 26.f - std::fabs(px - cx) * 0.5f;
        float dx = std::fabs(px - cx) - halfWidth;
        float dy = std::max(top - py, py - bottom);
        return std::max(dx, dy);
    };
    canvas.fill(left, top, left + 32, top + 32, [&](float px, float py) { return cloth(px, py) - 1.f; },
        [](float, float) { return palette::ink; });
    canvas.fill(left, top, left + 32, top + 32, cloth, [&](float px, float py) {
        // The sine repeats about every 8 pixels, which puts two to three folds across the cloth.
        // Together with the light from above, the mix stays between 0 and 0.9.
        float fold = 0.5f + 0.5f * std::sin((px - left) * 0.8f);
        return mix(rgb(0x8E2A1E), rgb(0xC8452E), fold * 0.6f + (1.f - (py - top) / 32.f) * 0.3f);
    });
    float cx = left + 16.f, cy = top + 12.f;
    canvas.fill(cx - 6, cy - 6, cx + 6, cy + 6,
        [&](float px, float py) { return shape::ring(px, py, cx, cy, 4.f, 1.f); },
        [](float, float) { return palette::amberLight; });
    // The rod is drawn last to hide the cloth's top edge and sticks out 3 pixels on each side.
    canvas.fill(left, top, left + 32, top + 4,
        [&](float px, float py) { return shape::roundedBox(px, py, left + 16.f, top + 1.5f, 13.f, 1.5f, 1.f); },
        [](float, float) { return rgb(0xB08A40); });
}

// Piles up 22 round leaves on a bare cell, densest towards the top.
void drawLeaves(Canvas& canvas, int id, std::uint32_t seed)
{
    Random random(seed);
    float left = static_cast<float>(tileLeft(id));
    float top = static_cast<float>(tileTop(id));
    for (int leaf = 0; leaf < 22; ++leaf)
    {
        float lx = left + random.range(4.f, 28.f);
        // The lower limit moves down as the pile grows, from 14 for the first leaf to 22.4 for the
        // last, so the lowest leaves lie on top.
        float ly = top + random.range(1.f, 14.f + leaf * 0.4f);
        float r = random.range(2.5f, 4.5f);
        // Drawing outline and leaf together, leaf by leaf, keeps a dark edge between overlapping
        // ones; two separate passes would merge them into one mass.
        canvas.fill(lx - r - 2, ly - r - 2, lx + r + 2, ly + r + 2,
            [&](float px, float py) { return shape::circle(px, py, lx, ly, r + 0.6f); },
            [](float, float) { return rgb(0x182610); });
        canvas.fill(lx - r - 2, ly - r - 2, lx + r + 2, ly + r + 2,
            [&](float px, float py) { return shape::circle(px, py, lx, ly, r); },
            [&](float px, float py) { return mix(rgb(0xA6C760), palette::moss, (px - lx + py - ly) / (2 * r) + 0.5f); });
    }
}

// The arena's centre piece: a brass ring around a star of teal light,
// 4 x 4 tiles drawn in one piece over ordinary slabs.
void drawEmblem(Canvas& canvas)
{
    // The 16 cells form a square in the atlas itself, so emblemFirst needs three free columns to
    // its right and three free rows below. Everything after these slabs crosses tile borders and
    // would be painted over if they came later.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            drawFloor(canvas, tile::emblemFirst + row * tile::columns + column, 900u + row * 4u + column, -0.05f);
    // The centre is the corner shared by the four middle tiles, 64 pixels into a 128-pixel square.
    float cx = tileLeft(tile::emblemFirst) + 64.f;
    float cy = tileTop(tile::emblemFirst) + 64.f;
    // A soft shadow that the disc and ring then mostly cover; what stays visible is the part near
    // the ring's outer edge.
    canvas.fill(cx - 64, cy - 64, cx + 64, cy + 64,
        [&](float px, float py) { return shape::circle(px, py, cx, cy, 60.f); },
        [&](float px, float py) { return rgb(0x000000, 0.3f * smoothstep(40.f, 60.f, std::hypot(px - cx, py - cy))); });
    canvas.fill(cx - 64, cy - 64, cx + 64, cy + 64,
        [&](float px, float py) { return shape::circle(px, py, cx, cy, 56.f); },
        [&](float px, float py) {
            // Noise is sampled relative to the centre, so its coordinates are negative in the
            // upper and left half.
            float n = noise::fractal((px - cx) / 9.f, (py - cy) / 9.f, 77u, 3);
            return mix(rgb(0x323C48), rgb(0x44505C), n);
        });
    canvas.fill(cx - 64, cy - 64, cx + 64, cy + 64,
        [&](float px, float py) { return shape::ring(px, py, cx, cy, 56.f, 4.5f); },
        [&](float px, float py) { return mix(rgb(0xF6D38A), rgb(0x8E5E20), ((px - cx) + (py - cy)) / 112.f + 0.5f); });
    canvas.fill(cx - 64, cy - 64, cx + 64, cy + 64,
        [&](float px, float py) {
            // The smaller of two distances joins both shapes, so one fill inks both edges of the
            // brass ring: 56 + 4.5 = 60.5 and 56 - 4.5 = 51.5.
            return std::min(shape::ring(px, py, cx, cy, 60.5f, 0.6f), shape::ring(px, py, cx, cy, 51.5f, 0.6f));
        },
        [](float, float) { return palette::ink; });
    // Eight studs on the ring.
    for (int stud = 0; stud < 8; ++stud)
    {
        // Studs are 45 degrees apart and turned by half a step, 22.5 degrees, so they sit between
        // the points of the star.
        float angle = stud * 0.7854f + 0.3927f;
        float sx = cx + std::cos(angle) * 56.f;
        float sy = cy + std::sin(angle) * 56.f;
        canvas.fill(sx - 4, sy - 4, sx + 4, sy + 4,
            [&](float px, float py) { return shape::circle(px, py, sx, sy, 2.4f); },
            [](float, float) { return rgb(0xFFF0C8); });
    }
    // The star: glow first, then crisp lines.
    auto star = [&](float px, float py) {
        float best = 1e9f;
        for (int point = 0; point < 8; ++point)
        {
            float a0 = point * 0.7854f;
            // Each point is joined to the third one along, 135 degrees on, and eight such lines
            // close into a single star. They pass about 17.6 pixels from the centre, which leaves
            // room for the hub of radius 13.
            float a1 = a0 + 0.7854f * 3.f;
            best = std::min(best, shape::capsule(px, py, cx + std::cos(a0) * 46.f, cy + std::sin(a0) * 46.f,
                cx + std::cos(a1) * 46.f, cy + std::sin(a1) * 46.f, 1.2f));
        }
        return best;
    };
    // Subtracting 4 widens the lines for the glow. The comparison counts as 1 on the line itself,
    // where alpha is 0.22, and as 0 around it, where it stays 0.12.
    canvas.fill(cx - 60, cy - 60, cx + 60, cy + 60, [&](float px, float py) { return star(px, py) - 4.f; },
        [&](float px, float py) { return withAlpha(palette::teal, 0.12f + 0.1f * (star(px, py) < 0.f)); });
    canvas.fill(cx - 60, cy - 60, cx + 60, cy + 60, star, [](float, float) { return rgb(0x8FF5EA); });
    canvas.fill(cx - 20, cy - 20, cx + 20, cy + 20,
        [&](float px, float py) { return shape::circle(px, py, cx, cy, 13.f); },
        [](float, float) { return palette::ink; });
    // The highlight is centred 4 pixels up and left of the hub's middle, which makes the disc look
    // domed.
    canvas.fill(cx - 20, cy - 20, cx + 20, cy + 20,
        [&](float px, float py) { return shape::circle(px, py, cx, cy, 11.5f); },
        [&](float px, float py) { return mix(rgb(0xFFF0B8), rgb(0xC86E1E), std::hypot(px - cx + 4, py - cy + 4) / 16.f); });
}
}

// Fills the cells group by group and returns the result of saving. A detail must follow the slab
// or wall of the same id, because that base is painted at full strength over the whole cell.
bool generateTiles(const std::string& assetDirectory)
{
    Canvas canvas(tile::columns * S, tile::rows * S);
    // The four plain slabs differ in seed and slightly in brightness, with tones of -0.06, -0.02,
    // 0.02 and 0.06.
    for (int variant = 0; variant < 4; ++variant)
        drawFloor(canvas, tile::floorPlain + variant, 11u + variant * 13u, (variant - 1.5f) * 0.04f);
    drawFloor(canvas, tile::floorCracked, 71u);
    drawCracks(canvas, tile::floorCracked, 5u);
    drawFloor(canvas, tile::floorMossy, 83u);
    drawMoss(canvas, tile::floorMossy, 19u, 0.f);
    drawFloor(canvas, tile::floorWorn, 97u, -0.04f);
    drawPebbles(canvas, tile::floorWorn, 23u);
    drawFloor(canvas, tile::floorGrate, 101u);
    drawGrate(canvas, tile::floorGrate);

    // The order is tied to the flags passed in the loop: 0 is north, 1 west, 2 both and 3 the
    // corner. Reordering the list gives the ids the wrong shadows.
    const int shadowIds[4] = {tile::floorShadowNorth, tile::floorShadowWest, tile::floorShadowNorthWest,
        tile::floorShadowCorner};
    for (int i = 0; i < 4; ++i)
    {
        drawFloor(canvas, shadowIds[i], 131u + i * 7u);
        castShadow(canvas, shadowIds[i], i == 0 || i == 2, i == 1 || i == 2, i == 3);
    }
    drawFloor(canvas, tile::floorRune, 151u);
    drawRune(canvas, tile::floorRune);
    drawFloor(canvas, tile::floorBrass, 157u);
    drawBrass(canvas, tile::floorBrass);
    drawFloor(canvas, tile::floorLamp, 163u);
    drawLamp(canvas, tile::floorLamp);
    drawFloor(canvas, tile::floorMoss2, 167u);
    drawMoss(canvas, tile::floorMoss2, 29u, 0.15f);

    // The neighbour mask is also the offset from wallFirst, so a wall's id can be worked out from
    // its surroundings: open on all sides is wallFirst, fully enclosed is wallFirst + 15.
    for (int mask = 0; mask < 16; ++mask)
        drawWall(canvas, tile::wallFirst + mask, mask, 300u + mask);

    drawEmblem(canvas);

    // Ports and lights sit on the wall piece of the wall they are set into.
    drawWall(canvas, tile::turretDown, 1 | 2 | 8, 401u);
    // For the four straight ports, the bit left out of the wall's mask is the side the barrel
    // points to; here the south is open.
    drawTurret(canvas, tile::turretDown, 0.f, 1.f);
    drawWall(canvas, tile::turretUp, 2 | 4 | 8, 402u);
    drawTurret(canvas, tile::turretUp, 0.f, -1.f);
    drawWall(canvas, tile::turretRight, 1 | 4 | 8, 403u);
    drawTurret(canvas, tile::turretRight, 1.f, 0.f);
    drawWall(canvas, tile::turretLeft, 1 | 2 | 4, 404u);
    drawTurret(canvas, tile::turretLeft, -1.f, 0.f);
    // Mask 15 gives a block without rims or front face, and the barrel points down and right.
    drawWall(canvas, tile::turretRound, 15, 405u);
    drawTurret(canvas, tile::turretRound, 0.7071f, 0.7071f);
    drawWall(canvas, tile::brazier, 1 | 2 | 8, 406u);
    drawBrazier(canvas, tile::brazier);
    drawWall(canvas, tile::crystal, 2 | 4 | 8, 407u);
    drawCrystal(canvas, tile::crystal);

    // These last four tiles get no base.
    drawVines(canvas, tile::vinesLeft, 501u);
    drawVines(canvas, tile::vinesRight, 502u);
    drawBanner(canvas, tile::banner);
    drawLeaves(canvas, tile::leaves, 503u);

    return canvas.save(assetDirectory + "/" + assetFiles::arenaTiles);
}
