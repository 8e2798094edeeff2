#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <string>

namespace sf
{
class Image;
}

// Pictures are read as the map is: only from regular files below a size cap,
// so a FIFO is refused instead of waited on, and decoded only after their
// header has told their size, so a small file that claims to be 16384 pixels
// square costs a look at its header and not gigabytes.
class PictureFile
{
public:
    // The longest side of any picture, whatever the graphics card takes: a
    // 4096 x 4096 picture is 64 MiB as a texture.
    static constexpr unsigned sideLimit = 4096;
    // Enough for a picture of the largest size stored without compression.
    static constexpr std::size_t fileSizeLimit = 80u << 20;

    // sideLimit, or the graphics card's largest texture when that is
    // smaller. Asks the graphics driver (SFML makes a context for it).
    static unsigned largestSide();

    // Reads and decodes the picture at `path`. False, with the reason (not
    // the path) in `reason`, when the file cannot be read, is no PNG, JPEG,
    // BMP, GIF, PSD or TGA picture, does not decode, or has a side longer
    // than `longestSide`.
    static bool read(const std::string& path, unsigned longestSide, sf::Image& image, std::string& reason);
    // The same for a file already read.
    static bool decode(const std::string& bytes, unsigned longestSide, sf::Image& image, std::string& reason);
    // The width and height the header of a PNG, JPEG, BMP, GIF, PSD or TGA
    // file gives; false for anything else, or a side of 0.
    static bool readSize(const std::string& bytes, sf::Vector2u& size);
    // Why a picture of `size` is refused: empty when it may be shown.
    static std::string sizeProblem(sf::Vector2u size, unsigned longestSide);
};
