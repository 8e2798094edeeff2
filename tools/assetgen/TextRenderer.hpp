#pragma once

#include "assetgen/Mask.hpp"

#include <string>

// Rasterises lines of text with FreeType into coverage masks.
class TextRenderer
{
public:
    enum class Font
    {
        Regular,
        Bold
    };

    // A rendered line: the mask holds the ink with `padding` pixels around
    // it; the baseline and the cap height let callers centre words optically
    // (descenders must not push "Play" upwards).
    struct Line
    {
        Mask mask;
        int baseline = 0;
        int capHeight = 0;
        int padding = 0;
    };

    explicit TextRenderer(const std::string& fontDirectory);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool isReady() const;

    // Renders ASCII text at a pixel size; extra tracking in pixels between letters.
    Line render(const std::string& text, Font font, int pixelSize, float tracking = 0.f, int padding = 0) const;

    // The advance width of the text in pixels.
    float measure(const std::string& text, Font font, int pixelSize, float tracking = 0.f) const;

private:
    struct Faces;
    Faces* faces;
};
