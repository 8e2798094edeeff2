/*
 * Turns a line of text into a coverage mask, or just its width, by loading two font faces once and
 * moving a pen along the glyphs. One walk serves both jobs, so a measured width and a rendered
 * line agree. The faces are shared and keep the last pixel size, so each call sets its own first.
 * Neither job checks for a null face, so isReady must be true beforehand.
 */
#include "assetgen/TextRenderer.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <iostream>

struct TextRenderer::Faces
{
    FT_Library library = nullptr;
    FT_Face regular = nullptr;
    FT_Face bold = nullptr;
};

// Nothing is thrown on failure: what can't be loaded stays null, and isReady then returns false.
TextRenderer::TextRenderer(const std::string& fontDirectory) : faces(new Faces)
{
    if (FT_Init_FreeType(&faces->library) != 0)
    {
        faces->library = nullptr;
        return;
    }
    if (FT_New_Face(faces->library, (fontDirectory + "/DejaVuSans.ttf").c_str(), 0, &faces->regular) != 0)
        faces->regular = nullptr;
    if (FT_New_Face(faces->library, (fontDirectory + "/DejaVuSans-Bold.ttf").c_str(), 0, &faces->bold) != 0)
        faces->bold = nullptr;
}

TextRenderer::~TextRenderer()
{
    // Faces belong to the library, so they go first; the null checks cover a constructor that
    // stopped part way.
    if (faces->regular)
        FT_Done_Face(faces->regular);
    if (faces->bold)
        FT_Done_Face(faces->bold);
    if (faces->library)
        FT_Done_FreeType(faces->library);
    delete faces;
}

bool TextRenderer::isReady() const
{
    return faces->library && faces->regular && faces->bold;
}

namespace
{
// Walks the glyphs of a line; `visit` gets each rendered glyph and its pen x.
template <typename Visit>
float layout(FT_Face face, const std::string& text, float tracking, Visit visit)
{
    float pen = 0.f;
    FT_UInt previous = 0;
    bool hasKerning = FT_HAS_KERNING(face);
    for (unsigned char character : text)
    {
        FT_UInt index = FT_Get_Char_Index(face, character);
        if (hasKerning && previous != 0 && index != 0)
        {
            FT_Vector kerning;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning);
            // FreeType gives kerning and advances in 1/64 pixel: a kerning of -96 moves the pen
            // back 1.5 pixels.
            pen += kerning.x / 64.f;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
            continue;
        visit(face->glyph, pen);
        pen += face->glyph->advance.x / 64.f + tracking;
        previous = index;
    }
    // Tracking follows each glyph, so the share after the last one is taken off again.
    return pen - (text.empty() ? 0.f : tracking);
}
}

float TextRenderer::measure(const std::string& text, Font font, int pixelSize, float tracking) const
{
    FT_Face face = font == Font::Bold ? faces->bold : faces->regular;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    return layout(face, text, tracking, [](FT_GlyphSlot, float) {});
}

TextRenderer::Line TextRenderer::render(const std::string& text, Font font, int pixelSize, float tracking,
    int padding) const
{
    FT_Face face = font == Font::Bold ? faces->bold : faces->regular;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));

    int ascent = static_cast<int>(std::ceil(face->size->metrics.ascender / 64.f));
    int descent = static_cast<int>(std::ceil(-face->size->metrics.descender / 64.f));
    float width = layout(face, text, tracking, [](FT_GlyphSlot, float) {});

    Line line;
    line.padding = padding;
    line.baseline = padding + ascent;
    FT_Load_Char(face, 'H', FT_LOAD_DEFAULT);
    line.capHeight = static_cast<int>(std::lround(face->glyph->metrics.height / 64.f));
    // A width of 40.3 with padding 2 gives 41 + 4 + 4 = 49 columns.
    line.mask = Mask(static_cast<int>(std::ceil(width)) + 2 * padding + 4, ascent + descent + 2 * padding);

    layout(face, text, tracking, [&](FT_GlyphSlot glyph, float pen) {
        const FT_Bitmap& bitmap = glyph->bitmap;
        int left = padding + static_cast<int>(std::lround(pen)) + glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline, mask rows count downwards.
        int top = line.baseline - glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column)
            {
                // Rows lie pitch bytes apart, which may be more than the bitmap's width.
                float value = bitmap.buffer[row * bitmap.pitch + column] / 255.f;
                line.mask.cover(left + static_cast<int>(column), top + static_cast<int>(row), value);
            }
    });
    return line;
}
