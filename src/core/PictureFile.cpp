/*
 * Turns picture bytes into an sf::Image once the size declared in the header has passed. read
 * fetches the file and hands its bytes to decode, which calls readSize, then sizeProblem, and only
 * then lets SFML decode, so an oversized picture is refused before its pixels are unpacked.
 * readSize tries one parser per format; each looks at the bytes through HeaderBytes and writes the
 * size only when it accepts the header. No state is kept between calls.
 */
#include "core/PictureFile.hpp"

#include "core/RegularFile.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdlib>

namespace
{

const char* const undecodable = "not a file that can be decoded";

// Reads whole numbers out of a header, as far as the bytes go.
struct HeaderBytes
{
    // A reference, so the string must outlive this object.
    const std::string& bytes;

    // Subtracts instead of adding at and count, because their sum could wrap around and pass the
    // test.
    bool has(std::size_t at, std::size_t count) const { return at <= bytes.size() && count <= bytes.size() - at; }
    // No range check here: callers ask has first. The cast keeps bytes from 0x80 up from turning
    // negative where char is signed.
    unsigned byte(std::size_t at) const { return static_cast<unsigned char>(bytes[at]); }
    bool startsWith(const char* text) const
    {
        std::size_t length = std::strlen(text);
        return has(0, length) && bytes.compare(0, length, text) == 0;
    }
    // The first byte is the highest: 00 00 07 80 gives 1920. A count above 4 would push the
    // leading bytes out of the result.
    std::uint32_t bigEndian(std::size_t at, int count) const
    {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | byte(at + static_cast<std::size_t>(i));
        return value;
    }
    // Walks from the last byte down, so 80 07 gives 1920.
    std::uint32_t littleEndian(std::size_t at, int count) const
    {
        std::uint32_t value = 0;
        for (int i = count - 1; i >= 0; --i)
            value = (value << 8) | byte(at + static_cast<std::size_t>(i));
        return value;
    }
};

bool pngSize(const HeaderBytes& header, sf::Vector2u& size)
{
    // The signature takes 8 bytes and the chunk length 4, which puts the chunk name at 12, the
    // width at 16 and the height at 20; has(12, 12) covers all three.
    if (!header.startsWith("\x89PNG\r\n\x1a\n") || !header.has(12, 12) || header.bytes.compare(12, 4, "IHDR") != 0)
        return false;
    size = sf::Vector2u(header.bigEndian(16, 4), header.bigEndian(20, 4));
    return true;
}

// The first frame header among the markers; the decoder takes the same.
bool jpegSize(const HeaderBytes& header, sf::Vector2u& size)
{
    if (!header.startsWith("\xFF\xD8"))
        return false;
    std::size_t at = 2;
    while (header.has(at, 2))
    {
        if (header.byte(at) != 0xFF)
            return false;
        unsigned marker = header.byte(at + 1);
        // A marker may be preceded by extra 0xFF fill bytes. Stepping one byte lets the second
        // 0xFF start the next try.
        if (marker == 0xFF)
        {
            ++at;
            continue;
        }
        at += 2;
        // Markers without a length: start of image, temporary, restarts.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        // End of image before any frame header means there is no size to find.
        if (marker == 0xD9 || !header.has(at, 2))
            return false;
        std::size_t length = header.bigEndian(at, 2);
        // Start of frame: every 0xCn but the Huffman table, the reserved one
        // and the arithmetic table.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        {
            if (!header.has(at, 7))
                return false;
            // After the length come one byte of sample precision, then the height, then the width.
            // For a frame marker at 2, at is 4 here, the height is at 7 and the width at 9.
            size = sf::Vector2u(header.bigEndian(at + 5, 2), header.bigEndian(at + 3, 2));
            return true;
        }
        // The length counts its own two bytes, so a smaller one is malformed. From 2 up, adding it
        // lands on the next marker; past the end, the loop condition stops the walk.
        if (length < 2)
            return false;
        at += length;
    }
    return false;
}

bool bmpSize(const HeaderBytes& header, sf::Vector2u& size)
{
    if (!header.startsWith("BM") || !header.has(14, 4))
        return false;
    std::uint32_t headerSize = header.littleEndian(14, 4);
    // The old 12-byte header stores both sides as 16-bit numbers; the longer ones use 32 bits.
    if (headerSize == 12)
    {
        if (!header.has(18, 4))
            return false;
        size = sf::Vector2u(header.littleEndian(18, 2), header.littleEndian(20, 2));
        return true;
    }
    if (!header.has(18, 8))
        return false;
    // The height is negative for pictures stored top row first.
    auto width = static_cast<std::int32_t>(header.littleEndian(18, 4));
    auto height = static_cast<std::int32_t>(header.littleEndian(22, 4));
    // INT32_MIN has no positive counterpart, so std::abs below would overflow on it. A height of
    // -1080 becomes 1080.
    if (width <= 0 || height == INT32_MIN)
        return false;
    size = sf::Vector2u(static_cast<unsigned>(width), static_cast<unsigned>(std::abs(height)));
    return true;
}

bool gifSize(const HeaderBytes& header, sf::Vector2u& size)
{
    if (!(header.startsWith("GIF87a") || header.startsWith("GIF89a")) || !header.has(6, 4))
        return false;
    size = sf::Vector2u(header.littleEndian(6, 2), header.littleEndian(8, 2));
    return true;
}

bool psdSize(const HeaderBytes& header, sf::Vector2u& size)
{
    if (!header.startsWith("8BPS") || !header.has(14, 8))
        return false;
    // The height is stored before the width.
    size = sf::Vector2u(header.bigEndian(18, 4), header.bigEndian(14, 4));
    return true;
}

// TGA files have no signature: the decoder tries them last, with these checks.
bool tgaSize(const HeaderBytes& header, sf::Vector2u& size)
{
    if (!header.has(0, 17))
        return false;
    unsigned colourMapType = header.byte(1);
    unsigned imageType = header.byte(2);
    auto isDepth = [](unsigned bits) { return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32; };
    if (colourMapType > 1)
        return false;
    // With a colour map only the palette image types, plain 1 and run-length 9, fit; byte 7 is the
    // depth of a palette entry.
    if (colourMapType == 1 && ((imageType != 1 && imageType != 9) || !isDepth(header.byte(7))))
        return false;
    if (colourMapType == 0 && imageType != 2 && imageType != 3 && imageType != 10 && imageType != 11)
        return false;
    unsigned bitsPerPixel = header.byte(16);
    // In a palette picture each pixel is an index, so just 8 or 16 bits will do.
    if (!isDepth(bitsPerPixel) || (colourMapType == 1 && bitsPerPixel != 8 && bitsPerPixel != 16))
        return false;
    size = sf::Vector2u(header.littleEndian(12, 2), header.littleEndian(14, 2));
    return true;
}

} // namespace

unsigned PictureFile::largestSide()
{
    // A maximum of 0 tells nothing about the card, so sideLimit applies then.
    unsigned graphicsCard = sf::Texture::getMaximumSize();
    return graphicsCard > 0 && graphicsCard < sideLimit ? graphicsCard : sideLimit;
}

bool PictureFile::readSize(const std::string& bytes, sf::Vector2u& size)
{
    const HeaderBytes header{bytes};
    // In the decoder's own order, TGA last.
    bool known = pngSize(header, size) || jpegSize(header, size) || bmpSize(header, size) || gifSize(header, size) ||
                 psdSize(header, size) || tgaSize(header, size);
    // The parsers accept a side of 0, so it is turned down here for every format. A damaged file
    // of another format cannot pass as TGA: the second byte of each signature is above 1, which
    // tgaSize refuses as a colour map type.
    return known && size.x > 0 && size.y > 0;
}

std::string PictureFile::sizeProblem(sf::Vector2u size, unsigned longestSide)
{
    // Each side is compared by itself and the limit is inclusive: with 4096, 4096 x 4096 passes
    // and 5000 x 100 does not.
    if (size.x <= longestSide && size.y <= longestSide)
        return {};
    return std::to_string(size.x) + " x " + std::to_string(size.y) + " pixels, more than the " +
           std::to_string(longestSide) + " x " + std::to_string(longestSide) + " allowed";
}

bool PictureFile::decode(const std::string& bytes, unsigned longestSide, sf::Image& image, std::string& reason)
{
    sf::Vector2u size;
    if (!readSize(bytes, size))
    {
        reason = undecodable;
        return false;
    }
    // An empty result means the size is fine, and assigning it also clears any text left in reason
    // by an earlier call.
    reason = sizeProblem(size, longestSide);
    if (!reason.empty())
        return false;
    // A decoder that disagrees with the header is not trusted with the picture.
    if (!image.loadFromMemory(bytes.data(), bytes.size()) || image.getSize() != size)
    {
        // Loading may have succeeded with another size, so the image is emptied and the caller is
        // not left with that picture.
        image = sf::Image();
        reason = undecodable;
        return false;
    }
    return true;
}

bool PictureFile::read(const std::string& path, unsigned longestSide, sf::Image& image, std::string& reason)
{
    std::string bytes;
    if (!RegularFile::readWithReason(path, fileSizeLimit, bytes, reason))
        return false;
    return decode(bytes, longestSide, image, reason);
}
