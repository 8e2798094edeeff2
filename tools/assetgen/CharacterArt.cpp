/*
 * Paints the player figures, portraits and bullet from distance functions and saves them as image
 * files. Each picture is built back to front on an oversized canvas: a distance decides where
 * colour lands, a larger copy of the shape gives the ink outline, and lit() shades the fill from
 * an Outfit. Halving the canvas then smooths the edges. The outfits table ties it together, as its
 * index picks the colours, the file names and the badge number. generateCharacters saves the set,
 * while drawPlayerFigure returns one figure at a chosen scale.
 */
#include "assetgen/CharacterArt.hpp"

#include "assetgen/Canvas.hpp"
#include "assetgen/Effects.hpp"
#include "assetgen/Palette.hpp"
#include "assetgen/Shapes.hpp"
#include "assetgen/TextRenderer.hpp"
#include "assets/AssetFiles.hpp"

#include <cmath>

namespace
{
struct Outfit
{
    std::string name;
    Color body;
    Color light;
    Color dark;
    Color trim;
};

// The order matters: generateCharacters uses the same index for assetFiles::characters and
// assetFiles::portraits, so moving a row here saves an outfit under another player's file name.
const Outfit outfits[4] = {
    {"black", rgb(0x2E3040), rgb(0x5A6078), rgb(0x15161E), palette::amber},
    {"white", rgb(0xE2E5EA), rgb(0xFFFFFF), rgb(0x9EA5B2), rgb(0x3F8FD6)},
    {"green", rgb(0x3E9E4A), rgb(0x86DA74), rgb(0x1D5A28), palette::amberLight},
    {"red", rgb(0xCF3A30), rgb(0xFF8060), rgb(0x7A1A18), palette::amberLight},
};

// Light falls from the top left: mixes dark to light across the shape.
Color lit(const Outfit& outfit, float px, float py, float cx, float cy, float radius)
{
    // At the centre t is 0.5, which gives the plain body colour. On the rim at the top left the
    // offsets add up to about -1.41 radius, so t reaches 1 and the result is light; at the bottom
    // right t is about 0 and the result is dark. mix() clamps, so points further out keep these
    // end colours.
    float t = 0.5f - ((px - cx) + (py - cy)) / (2.8f * radius);
    return mix(outfit.dark, mix(outfit.body, outfit.light, std::max(0.f, t - 0.5f) * 2.f), std::min(1.f, t * 2.f));
}

Outfit hoodOf(const Outfit& outfit)
{
    Outfit hood = outfit;
    hood.body = mix(outfit.body, outfit.light, 0.25f);
    return hood;
}

// Draws a shape three times: a faint light halo, the ink outline and the lit fill.
template <typename Distance>
void outlinedShape(Canvas& canvas, float scale, Distance distance, const Outfit& outfit, float cx, float cy,
    float radius, bool halo)
{
    // The width serves for both sides, so the canvas must be square. The passes run from largest
    // to smallest, each covering the middle of the one before and leaving a rim.
    float box = canvas.width;
    if (halo)
        canvas.fill(0, 0, box, box, [&](float x, float y) { return distance(x, y) - 4.2f * scale; },
            [](float, float) { return rgb(0xE8EEF2, 0.5f); });
    canvas.fill(0, 0, box, box, [&](float x, float y) { return distance(x, y) - 2.4f * scale; },
        [](float, float) { return palette::ink; });
    canvas.fill(0, 0, box, box, distance, [&](float x, float y) { return lit(outfit, x, y, cx, cy, radius); });
}

// The character at twice the final size, then halved for smooth edges.
Canvas drawCharacter(const Outfit& outfit, int scale)
{
    // Drawn on a 64-unit design grid at 2.25 pixels per unit, then the
    // middle 128 pixels are kept and halved: the figure fills its 64 x 64
    // sprite, as wide as the collision circle the game gives it.
    const float k = 2.25f * scale;
    const int drawn = 144 * scale;
    const int kept = 128 * scale;
    const int crop = (drawn - kept) / 2;
    Canvas canvas(drawn, drawn);

    // Soft shadow on the floor, cast to the bottom right.
    auto cape = [&](float x, float y) { return shape::capsule(x, y, 32 * k, 37 * k, 32 * k, 44 * k, 11.5f * k); };
    auto shoulders = [&](float x, float y) { return shape::ellipse(x, y, 32 * k, 35 * k, 20 * k, 10.5f * k); };
    auto leftArm = [&](float x, float y) { return shape::capsule(x, y, 14 * k, 33 * k, 18 * k, 21 * k, 3.6f * k); };
    auto rightArm = [&](float x, float y) { return shape::capsule(x, y, 50 * k, 33 * k, 46 * k, 21 * k, 3.6f * k); };
    auto leftHand = [&](float x, float y) { return shape::circle(x, y, 19.5f * k, 19.5f * k, 4.6f * k); };
    auto rightHand = [&](float x, float y) { return shape::circle(x, y, 44.5f * k, 19.5f * k, 4.6f * k); };
    auto blade = [&](float x, float y) { return shape::capsule(x, y, 44.5f * k, 17 * k, 44.5f * k, 9.f * k, 1.9f * k); };
    auto guard = [&](float x, float y) { return shape::capsule(x, y, 40 * k, 16 * k, 49 * k, 16 * k, 1.5f * k); };
    auto head = [&](float x, float y) { return shape::circle(x, y, 32 * k, 30 * k, 9.5f * k); };
    auto silhouetteOf = [&](float x, float y) {
        // The smallest of several distances is the distance to their union, so the shadow and the
        // halo treat the figure as one piece with no seams at the joints.
        float arms = std::min(std::min(leftArm(x, y), rightArm(x, y)), std::min(leftHand(x, y), rightHand(x, y)));
        return std::min(std::min(std::min(cape(x, y), shoulders(x, y)), arms), std::min(blade(x, y), head(x, y)));
    };
    Mask silhouette(canvas.width, canvas.height);
    silhouette.fill(0, 0, drawn, drawn, silhouetteOf);
    // The shadow has to go down before any body part, or it would darken the figure itself.
    drawShadow(canvas, silhouette, 4 * scale, 5 * scale, 6 * scale, rgb(0x000000, 0.5f));
    // One halo around the whole figure keeps every colour readable on every floor.
    canvas.fill(0, 0, drawn, drawn, [&](float x, float y) { return silhouetteOf(x, y) - 4.2f * k; },
        [](float, float) { return rgb(0xE8EEF2, 0.45f); });

    Outfit capeOutfit = outfit;
    capeOutfit.body = shade(outfit.body, 0.72f);
    capeOutfit.light = shade(outfit.light, 0.78f);
    outlinedShape(canvas, k, cape, capeOutfit, 32 * k, 44 * k, 14 * k, false);
    // Folds in the cape.
    for (float fold : {-6.f, 0.f, 6.f})
        canvas.fill(0, 0, drawn, drawn,
            [&](float x, float y) {
                // The larger of two distances gives the overlap of both shapes. The folds run down
                // to y 56 while the cape ends at 55.5, so without this they would stick out below
                // its hem.
                return std::max(shape::capsule(x, y, (32 + fold * 0.6f) * k, 44 * k, (32 + fold) * k, 56 * k, 0.7f * k), cape(x, y));
            },
            [&](float, float) { return withAlpha(outfit.dark, 0.7f); });

    // Blade and gloves are described as outfits so that outlinedShape and lit() can shade them.
    // lit() reads only body, light and dark; name and trim just fill the struct.
    Outfit steel = {outfit.name, rgb(0xC8D0DA), rgb(0xFFFFFF), rgb(0x6A7482), outfit.trim};
    outlinedShape(canvas, k, blade, steel, 44.5f * k, 10 * k, 6 * k, false);
    Outfit gloves = {outfit.name, shade(outfit.trim, 0.85f), outfit.trim, shade(outfit.trim, 0.45f), outfit.trim};
    // The order of these calls is the stacking order: the hands cover the middle of the guard, so
    // the sword looks held, and the shoulders cover the lower ends of the arms.
    outlinedShape(canvas, k, guard, gloves, 44.5f * k, 16 * k, 5 * k, false);
    outlinedShape(canvas, k, leftArm, outfit, 18 * k, 28 * k, 6 * k, false);
    outlinedShape(canvas, k, rightArm, outfit, 46 * k, 28 * k, 6 * k, false);
    outlinedShape(canvas, k, leftHand, gloves, 19.5f * k, 19.5f * k, 4.6f * k, false);
    outlinedShape(canvas, k, rightHand, gloves, 44.5f * k, 19.5f * k, 4.6f * k, false);
    outlinedShape(canvas, k, shoulders, outfit, 32 * k, 35 * k, 20 * k, false);

    // Shoulder pads in the trim colour.
    for (float side : {-1.f, 1.f})
    {
        // The pads sit at x 18 and 46. A dark ellipse 0.8 units larger goes first and stays
        // visible as a rim; the fill takes the hood's body tone, not outfit.trim.
        float px = (32 + side * 14.f) * k, py = 34 * k;
        canvas.fill(0, 0, drawn, drawn, [&](float x, float y) { return shape::ellipse(x, y, px, py, 4.5f * k, 4.f * k) - 0.8f * k; },
            [&](float, float) { return withAlpha(outfit.dark, 0.9f); });
        canvas.fill(0, 0, drawn, drawn, [&](float x, float y) { return shape::ellipse(x, y, px, py, 4.5f * k, 4.f * k); },
            [&](float x, float y) { return lit(hoodOf(outfit), x, y, px, py, 5 * k); });
    }

    // The hood, with a lit brow at the front that shows where the character faces.
    Outfit hood = hoodOf(outfit);
    outlinedShape(canvas, k, head, hood, 32 * k, 30 * k, 9.5f * k, false);
    // Keeps the part of the head above y 25, after pulling its edge in by 0.8 units so that the
    // brow stays off the outline: a cap from about y 21.3 to 25.
    canvas.fill(0, 0, drawn, drawn,
        [&](float x, float y) { return std::max(head(x, y) + 0.8f * k, y - 25.f * k); },
        [&](float, float) { return mix(outfit.trim, rgb(0xFFFFFF), 0.35f); });
    canvas.fill(0, 0, drawn, drawn, [&](float x, float y) { return shape::ellipse(x, y, 29 * k, 30 * k, 3.f * k, 2.f * k); },
        [](float, float) { return rgb(0xFFFFFF, 0.3f); });
    Canvas cropped(kept, kept);
    for (int y = 0; y < kept; ++y)
        for (int x = 0; x < kept; ++x)
            cropped.pixels[static_cast<size_t>(y) * kept + x] = canvas.at(x + crop, y + crop);
    return cropped.downsampled();
}

Canvas drawPortrait(const Outfit& outfit, int number, const TextRenderer& text)
{
    const int size = 100;
    const float k = 2.f;
    Canvas big(size * 2, size * 2);
    float c = size * k * 0.5f;
    auto frame = [&](float x, float y) { return shape::roundedBox(x, y, c, c, 47 * k, 47 * k, 14 * k); };
    auto inner = [&](float x, float y) { return shape::roundedBox(x, y, c, c, 42 * k, 42 * k, 10 * k); };
    // Adding to a distance shrinks the shape. The ink starts 1 pixel inside the frame's edge and
    // the brass 4 pixels inside, which leaves an ink rim 3 pixels wide before halving.
    big.fill(0, 0, 200, 200, [&](float x, float y) { return frame(x, y) + 0.5f * k; }, [](float, float) { return palette::ink; });
    big.fill(0, 0, 200, 200, [&](float x, float y) { return frame(x, y) + 2.f * k; }, [&](float x, float y) {
        return mix(rgb(0xF6D38A), rgb(0x8A5A1C), (x + y) / (4.f * c));
    });
    big.fill(0, 0, 200, 200, [&](float x, float y) { return inner(x, y) - 1.f * k; }, [](float, float) { return palette::ink; });
    big.fill(0, 0, 200, 200, inner, [&](float x, float y) {
        float d = std::hypot(x - c, y - c * 0.8f) / (60 * k);
        return mix(mix(outfit.body, rgb(0x2A3350), 0.55f), palette::night, d);
    });

    // A hooded bust, lit from the top left, clipped to the inner frame.
    Canvas bust(200, 200);
    auto shoulders = [&](float x, float y) { return shape::ellipse(x, y, c, 100 * k, 34 * k, 22 * k); };
    auto hood = [&](float x, float y) {
        float round = shape::circle(x, y, c, 48 * k, 21 * k);
        float peak = shape::capsule(x, y, c, 26 * k, c, 48 * k, 12 * k);
        return std::min(round, peak);
    };
    auto face = [&](float x, float y) { return shape::ellipse(x, y, c, 52 * k, 13 * k, 14 * k); };
    bust.fill(0, 0, 200, 200, [&](float x, float y) { return shoulders(x, y) - 2.f * k; }, [](float, float) { return palette::ink; });
    bust.fill(0, 0, 200, 200, shoulders, [&](float x, float y) { return lit(outfit, x, y, c, 95 * k, 34 * k); });
    bust.fill(0, 0, 200, 200,
        [&](float x, float y) { return std::max(shoulders(x, y), std::fabs(x - c) - 3.f * k); },
        [&](float, float) { return outfit.trim; });
    bust.fill(0, 0, 200, 200, [&](float x, float y) { return hood(x, y) - 2.f * k; }, [](float, float) { return palette::ink; });
    bust.fill(0, 0, 200, 200, hood, [&](float x, float y) { return lit(outfit, x, y, c, 45 * k, 22 * k); });
    bust.fill(0, 0, 200, 200, face, [&](float, float y) { return mix(rgb(0x05060A), rgb(0x1A1C28), (y - 40 * k) / (26 * k)); });
    for (float side : {-1.f, 1.f})
    {
        float ex = c + side * 5.5f * k, ey = 52 * k;
        bust.fill(0, 0, 200, 200, [&](float x, float y) { return shape::ellipse(x, y, ex, ey, 5.f * k, 3.5f * k); },
            [&](float, float) { return withAlpha(outfit.trim, 0.35f); });
        bust.fill(0, 0, 200, 200, [&](float x, float y) { return shape::ellipse(x, y, ex, ey, 2.6f * k, 1.6f * k); },
            [&](float, float) { return mix(outfit.trim, rgb(0xFFFFFF), 0.6f); });
    }
    Mask clip(200, 200);
    clip.fill(0, 0, 200, 200, inner);
    for (size_t i = 0; i < bust.pixels.size(); ++i)
        bust.pixels[i].a *= clip.values[i];
    big.draw(bust, 0, 0);
    // Gloss across the top of the frame.
    big.fill(0, 0, 200, 200,
        [&](float x, float y) { return std::max(inner(x, y), y - 40.f * k); },
        [&](float, float y) { return rgb(0xFFFFFF, 0.12f * (1.f - y / (40.f * k))); });

    Canvas portrait = big.downsampled();
    // Player number badge.
    float bx = 80.f, by = 80.f;
    portrait.fill(60, 60, 100, 100, [&](float x, float y) { return shape::circle(x, y, bx, by, 13.f); },
        [](float, float) { return palette::ink; });
    portrait.fill(60, 60, 100, 100, [&](float x, float y) { return shape::circle(x, y, bx, by, 11.5f); },
        [&](float x, float y) { return mix(outfit.light, outfit.dark, (x - bx + y - by) / 23.f + 0.5f); });
    TextStyle style;
    // The name works as a key here: renaming that row in outfits would put white digits on a light
    // badge. An alpha of 0 makes drawText skip the shadow.
    bool lightBadge = outfit.name == "white";
    style.top = lightBadge ? palette::ink : rgb(0xFFFFFF);
    style.bottom = lightBadge ? rgb(0x2A2F3A) : rgb(0xE8E8E8);
    style.shadow = rgb(0x000000, lightBadge ? 0.f : 0.6f);
    style.shadowOffset = 1;
    drawTextCentered(portrait, text.render(std::to_string(number), TextRenderer::Font::Bold, 15), bx, by, style);
    return portrait;
}

Canvas drawBullet()
{
    // Drawn at four times the size and halved twice.
    Canvas big(64, 64);
    float c = 32.f;
    big.fill(0, 0, 64, 64, [&](float x, float y) { return shape::circle(x, y, c, c, 31.f); },
        [](float, float) { return palette::ink; });
    big.fill(0, 0, 64, 64, [&](float x, float y) { return shape::circle(x, y, c, c, 26.f); }, [&](float x, float y) {
        // d is measured from a point 6 pixels up and left of the centre. The first blend is
        // complete at d 0.625; the second starts at 0.6 and is complete at 1, which is 30 pixels
        // out.
        float d = std::hypot(x - c + 6.f, y - c + 6.f) / 30.f;
        return mix(mix(rgb(0xFFF6C8), rgb(0xFF5A8A), std::min(1.f, d * 1.6f)), rgb(0xB0165A), std::max(0.f, d - 0.6f) * 2.5f);
    });
    big.fill(0, 0, 64, 64, [&](float x, float y) { return shape::ring(x, y, c, c, 24.f, 1.6f); },
        [](float, float) { return rgb(0xFFD0E0, 0.8f); });
    big.fill(0, 0, 64, 64, [&](float x, float y) { return shape::ellipse(x, y, c - 8.f, c - 9.f, 7.f, 5.f); },
        [](float, float) { return rgb(0xFFFFFF, 0.85f); });
    return big.downsampled().downsampled();
}
}

Canvas drawPlayerFigure(int player, int scale)
{
    // player indexes outfits directly, so it must be 0 to 3. The result is 64 * scale pixels
    // square.
    return drawCharacter(outfits[player], scale);
}

bool generateCharacters(const std::string& assetDirectory, const TextRenderer& text)
{
    bool ok = true;
    for (int i = 0; i < 4; ++i)
    {
        // save() stands before && so that it runs even when an earlier file failed; with ok first,
        // one failure would skip the later pictures. Once false, ok stays false.
        ok = drawCharacter(outfits[i], 1).save(assetDirectory + "/" + assetFiles::characters[i]) && ok;
        ok = drawPortrait(outfits[i], i + 1, text).save(assetDirectory + "/" + assetFiles::portraits[i]) && ok;
    }
    ok = drawBullet().save(assetDirectory + "/" + assetFiles::bullet.file) && ok;
    return ok;
}
