/*
 * Paints the menu's buttons, option plaques, checkbox, slider parts, key and gamepad pictures and
 * the particle dot, and saves each to its asset path. The draw functions stack fills back to
 * front: ink or shadow, then frame, inner surface, shine and text. They share no state and each
 * returns a finished canvas at its final size. Buttons and plaques are drawn twice from the same
 * geometry, and only the hover flag changes colours and glow. generateGui holds the tables that
 * link words to files and gathers the result of each save.
 */
#include "assetgen/GuiArt.hpp"

#include "assetgen/Canvas.hpp"
#include "assetgen/Effects.hpp"
#include "assetgen/Palette.hpp"
#include "assetgen/Shapes.hpp"
#include "assetgen/TextRenderer.hpp"
#include "assets/AssetFiles.hpp"
#include "core/DesignSize.hpp"

#include <algorithm>
#include <cmath>

namespace
{
// The canvas size comes from core/DesignSize.hpp, while the plate drawn on it is a fixed 176 x 76.
// A smaller button would therefore eat into the margin that the glow and shadow need.
const int buttonWidth = screenButtonWidth;
const int buttonHeight = screenButtonHeight;

// Picks the largest text size up to `size` whose line fits in `maxWidth`.
TextRenderer::Line fitted(const TextRenderer& text, const std::string& words, int size, float maxWidth,
    float tracking = 0.f)
{
    // Stops at 8 even if the line is still too wide, so very long words can overrun maxWidth. The
    // tracking goes into both the measuring and the rendering, or the fit would be wrong.
    while (size > 8 && text.measure(words, TextRenderer::Font::Bold, size, tracking) > maxWidth)
        --size;
    return text.render(words, TextRenderer::Font::Bold, size, tracking);
}

// A brass-framed navy plate; the hover plate is lit from inside and glows amber.
Canvas drawButton(const TextRenderer& text, const std::string& words, bool hover)
{
    Canvas canvas(buttonWidth, buttonHeight);
    float cx = buttonWidth * 0.5f;
    float cy = buttonHeight * 0.5f - 1.f;
    float halfWidth = 88.f, halfHeight = 38.f, corner = 16.f;
    auto plate = [&](float x, float y) { return shape::roundedBox(x, y, cx, cy, halfWidth, halfHeight, corner); };

    // This mask is as large as the button and has no padding, so the hover glow has only the
    // margin around the plate to spread into.
    Mask plateMask(buttonWidth, buttonHeight);
    plateMask.fill(0, 0, buttonWidth, buttonHeight, plate);
    if (hover)
        canvas.paintMask(plateMask.dilated(3).blurred(5), 0, 0, rgb(0xFFB84A, 0.75f));
    else
        drawShadow(canvas, plateMask, 0, 3, 3, rgb(0x000000, 0.55f));

    canvas.fill(0, 0, buttonWidth, buttonHeight, [&](float x, float y) { return plate(x, y) - 1.f; },
        [](float, float) { return palette::ink; });
    canvas.fill(0, 0, buttonWidth, buttonHeight, plate, [&](float x, float y) {
        Color top = hover ? rgb(0xFFE7A6) : rgb(0xE9C26E);
        Color bottom = hover ? rgb(0xC07A24) : rgb(0x8A5A1C);
        // Runs from 0 to 1 down the 76 pixel plate, with a sideways tilt of up to 0.15 at either
        // end, so the brass darkens towards the bottom right.
        return mix(top, bottom, (y - (cy - halfHeight)) / (2 * halfHeight) + (x - cx) / 600.f);
    });
    // Size and corner shrink by the same 4 pixels, which keeps the two curves parallel and the
    // brass band even in width.
    auto inner = [&](float x, float y) {
        return shape::roundedBox(x, y, cx, cy, halfWidth - 4.f, halfHeight - 4.f, corner - 4.f);
    };
    canvas.fill(0, 0, buttonWidth, buttonHeight, [&](float x, float y) { return inner(x, y) - 1.f; },
        [](float, float) { return rgb(0x3A2408); });
    canvas.fill(0, 0, buttonWidth, buttonHeight, inner, [&](float x, float y) {
        float t = (y - (cy - halfHeight + 4.f)) / (2 * halfHeight - 8.f);
        Color top = hover ? rgb(0x4C6BA8) : palette::navyLight;
        Color bottom = hover ? rgb(0x1F2E58) : rgb(0x111729);
        Color base = mix(top, bottom, t);
        if (hover)
        {
            // Light rising from the bottom centre.
            float glow = std::max(0.f, 1.f - std::hypot((x - cx) / 80.f, (y - cy - 30.f) / 40.f));
            // glow is 1 at a point 30 pixels below the centre and 0 on an ellipse reaching 80
            // sideways and 40 up and down from it. At the plate's centre it is 0.25, so the blue
            // takes under 9% there.
            base = mix(base, rgb(0x8FC8FF), glow * 0.35f);
        }
        return base;
    });
    // Glossy upper half.
    canvas.fill(0, 0, buttonWidth, buttonHeight, [&](float x, float y) { return std::max(inner(x, y), y - cy + 2.f); },
        [&](float, float y) { return rgb(0xFFFFFF, (hover ? 0.2f : 0.12f) * (1.f - (y - (cy - halfHeight)) / halfHeight)); });

    TextStyle style;
    style.top = hover ? rgb(0xFFF4D0) : rgb(0xFFFFFF);
    style.bottom = hover ? palette::amberLight : rgb(0xC9D3E6);
    style.outline = palette::ink;
    style.outlineWidth = 2;
    style.shadow = rgb(0x000000, 0.6f);
    style.shadowOffset = 2;
    style.shadowBlur = 2;
    if (hover)
    {
        style.glow = rgb(0xFFC060, 0.55f);
        style.glowRadius = 5;
    }
    // The word may take 2 * 88 - 30 = 146 pixels. The 15 left on each side keep the 2 pixel
    // outline, which the text measuring knows nothing of, away from the frame.
    drawTextCentered(canvas, fitted(text, words, 34, 2 * halfWidth - 30.f, 0.5f), cx, cy, style);
    return canvas;
}

// A plaque for an options row: a brass bar on the left and the word.
Canvas drawLabel(const TextRenderer& text, const std::string& words, int width, int height, bool hover)
{
    Canvas canvas(width, height);
    float cy = height * 0.5f;
    auto plate = [&](float x, float y) {
        return shape::roundedBox(x, y, width * 0.5f, cy, width * 0.5f - 2.f, height * 0.5f - 4.f, 9.f);
    };
    // On hover the rim itself turns amber and nothing is painted beyond it, so both states have
    // the same outline and can replace each other in place.
    canvas.fill(0, 0, width, height, [&](float x, float y) { return plate(x, y) - 1.f; },
        [&](float, float) { return hover ? rgb(0xFFC060, 0.95f) : rgb(0x0A0D16, 0.9f); });
    canvas.fill(0, 0, width, height, plate, [&](float x, float y) {
        Color left = hover ? rgb(0x3C5690, 0.95f) : rgb(0x1E2844, 0.92f);
        Color right = hover ? rgb(0x2A3C6C, 0.9f) : rgb(0x141B30, 0.55f);
        // mix() blends alpha as well as colour: the normal plate thins from 0.92 on the left
        // towards 0.55 on the right. The outer mix then adds up to a quarter of black, growing
        // from top to bottom.
        return mix(mix(left, right, x / width), rgb(0x000000, 0.8f), (y - 4.f) / (height - 8.f) * 0.25f);
    });
    canvas.fill(0, 0, 16, height, [&](float x, float y) { return shape::roundedBox(x, y, 9.f, cy, 3.f, height * 0.5f - 10.f, 2.f); },
        [&](float, float y) { return mix(hover ? rgb(0xFFF0B0) : rgb(0xF0C870), rgb(0x9A6A24), y / height); });

    TextStyle style;
    style.top = hover ? rgb(0xFFF4D0) : rgb(0xF4F6FA);
    style.bottom = hover ? palette::amberLight : rgb(0xB9C4D8);
    style.outlineWidth = 1;
    style.shadowOffset = 2;
    style.shadowBlur = 1;
    // The text starts at x 20, so width - 34 leaves 14 pixels free at the right: a plaque 200 wide
    // gives the word 166.
    TextRenderer::Line line = fitted(text, words, 26, width - 34.f);
    drawText(canvas, line, 20.f, cy + line.capHeight * 0.5f, style);
    return canvas;
}

Canvas drawCheckbox(bool checked)
{
    Canvas canvas(32, 32);
    float c = 16.f;
    // Box and well have the same shape in both states, so the tick appears without the frame
    // moving.
    auto box = [&](float x, float y) { return shape::roundedBox(x, y, c, c, 14.f, 14.f, 6.f); };
    canvas.fill(0, 0, 32, 32, [&](float x, float y) { return box(x, y) - 1.f; }, [](float, float) { return palette::ink; });
    canvas.fill(0, 0, 32, 32, box, [](float x, float y) { return mix(rgb(0xF0CC7A), rgb(0x8A5A1C), (x + y) / 64.f); });
    auto well = [&](float x, float y) { return shape::roundedBox(x, y, c, c, 10.5f, 10.5f, 3.5f); };
    canvas.fill(0, 0, 32, 32, well, [&](float, float y) {
        return checked ? mix(rgb(0x2C6E78), rgb(0x123A44), y / 32.f) : mix(rgb(0x080B14), rgb(0x22293E), y / 32.f);
    });
    if (checked)
    {
        // Two strokes that meet at 14, 21.5. Taking the smaller distance joins them, so the ink
        // drawn 1.3 pixels wider surrounds the whole tick instead of crossing it at the corner.
        auto tick = [&](float x, float y) {
            return std::min(shape::capsule(x, y, 9.f, 16.5f, 14.f, 21.5f, 2.2f), shape::capsule(x, y, 14.f, 21.5f, 23.5f, 10.f, 2.2f));
        };
        canvas.fill(0, 0, 32, 32, [&](float x, float y) { return tick(x, y) - 1.3f; }, [](float, float) { return palette::ink; });
        canvas.fill(0, 0, 32, 32, tick, [](float, float y) { return mix(rgb(0xFFFFFF), palette::teal, y / 26.f); });
    }
    return canvas;
}

Canvas drawSliderTrack()
{
    const int width = 200, height = 32;
    Canvas canvas(width, height);
    float cy = height * 0.5f;
    auto groove = [&](float x, float y) { return shape::roundedBox(x, y, width * 0.5f, cy, 98.f, 6.f, 6.f); };
    canvas.fill(0, 0, width, height, [&](float x, float y) { return groove(x, y) - 1.f; }, [](float, float) { return palette::ink; });
    canvas.fill(0, 0, width, height, groove, [&](float, float y) { return mix(rgb(0x05070C), rgb(0x2C3450), (y - cy + 6.f) / 12.f); });
    // Tick marks every tenth.
    for (int tick = 1; tick < 10; ++tick)
    {
        // The groove runs from x 2 to 198, so a tenth is 19.6 pixels: tick 5 lands on 100, the
        // middle. Ticks 0 and 10 would fall on the rounded ends and are left out.
        float x = 2.f + tick * 19.6f;
        canvas.fill(x - 2, cy - 3, x + 2, cy + 3, [&](float px, float py) { return shape::capsule(px, py, x, cy - 2.f, x, cy + 2.f, 0.6f); },
            [](float, float) { return rgb(0x8A94B0, 0.7f); });
    }
    return canvas;
}

Canvas drawSliderThumb()
{
    const int width = 16, height = 32;
    Canvas canvas(width, height);
    auto knob = [&](float x, float y) { return shape::roundedBox(x, y, 8.f, 16.f, 6.5f, 14.5f, 5.f); };
    canvas.fill(0, 0, width, height, [&](float x, float y) { return knob(x, y) - 1.f; }, [](float, float) { return palette::ink; });
    canvas.fill(0, 0, width, height, knob, [](float x, float y) { return mix(rgb(0xFFE7A6), rgb(0x9A6420), (x * 0.5f + y) / 36.f); });
    for (int groove = 0; groove < 3; ++groove)
    {
        // The grooves lie at y 11, 16 and 21, even about the knob's centre at 16. Each line is 0.7
        // thick either way, so it fits the narrow box that limits its fill.
        float y = 11.f + groove * 5.f;
        canvas.fill(0, y - 2, width, y + 2, [&](float px, float py) { return shape::capsule(px, py, 5.f, y, 11.f, y, 0.7f); },
            [](float, float) { return rgb(0x5A3A10, 0.8f); });
    }
    return canvas;
}

// A keyboard key cap: a light face for the black key name the game writes
// on it, over a darker lip.
Canvas drawKeyCap()
{
    const int width = 48, height = 46;
    Canvas canvas(width, height);
    auto body = [&](float x, float y) { return shape::roundedBox(x, y, 24.f, 23.f, 22.5f, 21.5f, 7.f); };
    // The face sits 3.5 pixels above the body's centre: 2 pixels of body show above it and 9
    // below, and those 9 form the lip.
    auto face = [&](float x, float y) { return shape::roundedBox(x, y, 24.f, 19.5f, 18.5f, 16.f, 5.f); };
    canvas.fill(0, 0, width, height, [&](float x, float y) { return body(x, y) - 1.f; }, [](float, float) { return palette::ink; });
    canvas.fill(0, 0, width, height, body, [](float, float y) { return mix(rgb(0xB8B2A2), rgb(0x6E6A60), y / 46.f); });
    canvas.fill(0, 0, width, height, face, [](float x, float y) { return mix(rgb(0xFFFDF4), rgb(0xDCD6C6), (y + x * 0.3f) / 50.f); });
    canvas.fill(0, 0, width, height, [&](float x, float y) { return std::fabs(face(x, y)) - 0.4f; },
        [](float, float) { return rgb(0x8E8878, 0.8f); });
    return canvas;
}

Canvas drawGamepadButton()
{
    const int width = 48, height = 46;
    Canvas canvas(width, height);
    // The centre is one pixel above the canvas's middle so that the offset shadow, which reaches y
    // 45, stays within the 46 pixel height.
    float cx = 24.f, cy = 22.f;
    canvas.fill(0, 0, width, height, [&](float x, float y) { return shape::circle(x, y, cx + 1.f, cy + 2.f, 21.f); },
        [](float, float) { return rgb(0x000000, 0.45f); });
    canvas.fill(0, 0, width, height, [&](float x, float y) { return shape::circle(x, y, cx, cy, 21.f); }, [](float, float) { return palette::ink; });
    canvas.fill(0, 0, width, height, [&](float x, float y) { return shape::circle(x, y, cx, cy, 19.5f); },
        [](float x, float y) { return mix(rgb(0x9A9482), rgb(0x4A463E), (x + y) / 92.f); });
    // The cap sits 1.5 pixels higher than the rim around it, so more rim shows below and the
    // button looks raised.
    canvas.fill(0, 0, width, height, [&](float x, float y) { return shape::circle(x, y, cx, cy - 1.5f, 16.5f); },
        [&](float x, float y) { return mix(rgb(0xFFFDF4), rgb(0xD4CEBE), std::hypot(x - cx + 6.f, y - cy + 8.f) / 30.f); });
    return canvas;
}

Canvas drawStick()
{
    const int width = 48, height = 46;
    Canvas canvas(width, height);
    float cx = 24.f, cy = 23.f;
    canvas.fill(0, 0, width, height, [&](float x, float y) { return shape::circle(x, y, cx, cy, 22.f); }, [](float, float) { return palette::ink; });
    canvas.fill(0, 0, width, height, [&](float x, float y) { return shape::circle(x, y, cx, cy, 20.5f); },
        [&](float x, float y) { return mix(rgb(0x141824), rgb(0x3A4258), std::hypot(x - cx - 5.f, y - cy - 6.f) / 30.f); });
    canvas.fill(0, 0, width, height, [&](float x, float y) { return shape::circle(x, y, cx - 1.f, cy - 2.f, 14.5f); },
        [](float, float) { return palette::ink; });
    canvas.fill(0, 0, width, height, [&](float x, float y) { return shape::circle(x, y, cx - 1.f, cy - 2.f, 13.f); },
        [&](float x, float y) { return mix(rgb(0xE9E4D6), rgb(0x8E887A), ((x - cx) + (y - cy)) / 28.f + 0.5f); });
    // Concave grip: a darker ring and dimples.
    canvas.fill(0, 0, width, height, [&](float x, float y) { return shape::ring(x, y, cx - 1.f, cy - 2.f, 9.f, 1.f); },
        [](float, float) { return rgb(0x6A6458, 0.8f); });
    // This dimple runs from dark to light towards the bottom right, the reverse of the cap around
    // it, and so reads as a hollow.
    canvas.fill(0, 0, width, height, [&](float x, float y) { return shape::circle(x, y, cx - 1.f, cy - 2.f, 5.f); },
        [&](float x, float y) { return mix(rgb(0x8A8476), rgb(0xF4F0E4), ((x - cx) + (y - cy)) / 10.f + 0.5f); });
    return canvas;
}

// A soft white dot: sparks, trails and flashes are all this one picture,
// tinted and scaled, so that they draw in a single batch.
Canvas drawParticle()
{
    const int size = 32;
    Canvas canvas(size, size);
    canvas.paintAll([size](float x, float y) {
        float dx = (x - size * 0.5f) / (size * 0.5f);
        float dy = (y - size * 0.5f) / (size * 0.5f);
        float distance = std::sqrt(dx * dx + dy * dy);
        // Alpha falls with the square of the distance left to the edge. The factor 1.6 and the cap
        // at 1 give a solid core about 3.3 pixels in radius; halfway out alpha is 0.25 * 1.6 =
        // 0.4. It is 0 in the corners, so no square outline shows when the dot is enlarged.
        float falloff = distance >= 1.f ? 0.f : (1.f - distance) * (1.f - distance);
        return Color{1.f, 1.f, 1.f, std::min(1.f, falloff * 1.6f)};
    });
    return canvas;
}
}

bool generateGui(const std::string& assetDirectory, const TextRenderer& text)
{
    auto path = [&](const AssetFile& asset) { return assetDirectory + "/" + asset.file; };
    struct Button
    {
        const char* words;
        AssetFile normal;
        AssetFile hover;
    };
    // Each row makes two pictures from one word, so a new button needs a row here and two entries
    // in assetFiles.
    const Button buttons[] = {{"Play", assetFiles::playButton, assetFiles::playButtonHover},
        {"Options", assetFiles::optionsButton, assetFiles::optionsButtonHover},
        {"Credits", assetFiles::creditsButton, assetFiles::creditsButtonHover},
        {"Quit", assetFiles::quitButton, assetFiles::quitButtonHover},
        {"Back", assetFiles::backButton, assetFiles::backButtonHover},
        {"Retry", assetFiles::retryButton, assetFiles::retryButtonHover},
        {"Online", assetFiles::onlineButton, assetFiles::onlineButtonHover}};
    bool ok = true;
    for (const Button& button : buttons)
    {
        // save() is called before ok is looked at, so one failed file doesn't keep the others from
        // being written.
        ok = drawButton(text, button.words, false).save(path(button.normal)) && ok;
        ok = drawButton(text, button.words, true).save(path(button.hover)) && ok;
    }
    struct Label
    {
        const char* words;
        int width;
        AssetFile normal;
        AssetFile hover;
    };
    // The option rows' plates match, and stay clear of the sliders (x 215).
    const Label labels[] = {{"Fullscreen", 200, assetFiles::fullscreenLabel, assetFiles::fullscreenLabelHover},
        {"Volume", 200, assetFiles::volumeLabel, assetFiles::volumeLabelHover},
        {"Effects", 200, assetFiles::effectsLabel, assetFiles::effectsLabelHover},
        {"Rumble", 200, assetFiles::rumbleLabel, assetFiles::rumbleLabelHover},
        {"Rounds", 200, assetFiles::roundsLabel, assetFiles::roundsLabelHover},
        {"Screen shake", 240, assetFiles::screenShakeLabel, assetFiles::screenShakeLabelHover},
        {"Controller", 170, assetFiles::controllerLabel, assetFiles::controllerLabelHover}};
    for (const Label& label : labels)
    {
        // Both states take their width from the same row, or the plaque would change size on
        // hover. The width also limits the text: 170 leaves 136 pixels for "Controller".
        ok = drawLabel(text, label.words, label.width, 48, false).save(path(label.normal)) && ok;
        ok = drawLabel(text, label.words, label.width, 48, true).save(path(label.hover)) && ok;
    }
    ok = drawCheckbox(false).save(path(assetFiles::checkboxUnchecked)) && ok;
    ok = drawCheckbox(true).save(path(assetFiles::checkboxChecked)) && ok;
    ok = drawSliderTrack().save(path(assetFiles::sliderTrack)) && ok;
    ok = drawSliderThumb().save(path(assetFiles::sliderThumb)) && ok;
    ok = drawKeyCap().save(path(assetFiles::emptyKey)) && ok;
    ok = drawGamepadButton().save(path(assetFiles::emptyButton)) && ok;
    ok = drawStick().save(path(assetFiles::emptyStick)) && ok;
    ok = drawParticle().save(path(assetFiles::particle)) && ok;
    // True only if all 36 pictures were saved.
    return ok;
}
