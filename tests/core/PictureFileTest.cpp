/*
 * Checks the two ways into PictureFile: readSize(), which takes a picture's size from bytes in
 * memory, and read(), which loads a file into an image or gives the reason why not. SFML writes
 * the complete pictures into a temporary folder, while hand-built headers stand for other kinds
 * and for sizes that must be refused. Reasons are compared as whole strings, so changing their
 * wording breaks these tests.
 */
#include "core/PictureFile.hpp"

#include "support/DisplayTest.hpp"
#include "support/TempFolder.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{

std::string bigEndian(std::uint32_t value)
{
    // The braces build the string from four chars, so zero bytes are kept. Each cast keeps the low
    // eight bits: 8192 becomes 00 00 20 00.
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// The signature and the header chunk of a PNG that claims the size, and no
// pixels: enough for the reader to judge it.
std::string pngHeader(std::uint32_t width, std::uint32_t height)
{
    // The lengths are passed because a literal would otherwise end at its first zero byte. The 13
    // counts the header's data: four bytes of width, four of height and the five that follow.
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + "IHDR" + bigEndian(width) + bigEndian(height) +
           std::string("\x08\x06\x00\x00\x00", 5) + bigEndian(0);
}

class PictureFileTest : public ::testing::Test
{
protected:
    TempFolder folder{"ostrel-picture-file"};
    // The sides differ, so a reader that swaps width and height is caught.
    const sf::Image pattern = patternImage(7, 5);
};

} // namespace

TEST_F(PictureFileTest, EveryKindOfPictureTellsItsSizeBeforeItIsDecodedAndDecodesToIt)
{
    for (const char* kind : {"png", "bmp", "tga", "jpg"})
    {
        SCOPED_TRACE(kind);
        const std::string path = folder.file(std::string("pattern.") + kind);
        // SFML picks the format by the file's extension.
        ASSERT_TRUE(pattern.saveToFile(path));
        sf::Vector2u size;
        EXPECT_TRUE(PictureFile::readSize(folder.read(fs::path(path).filename()), size));
        EXPECT_EQ(size, sf::Vector2u(7, 5));
        sf::Image image;
        std::string reason;
        EXPECT_TRUE(PictureFile::read(path, PictureFile::sideLimit, image, reason)) << reason;
        EXPECT_EQ(image.getSize(), sf::Vector2u(7, 5));
    }

    // Headers of the kinds this program does not write.
    struct Header
    {
        const char* kind;
        std::string bytes;
        sf::Vector2u size;
    };
    // The byte order and the order of the sides vary by kind: psd stores the height first, hence 5
    // before 7. The negative height in the bmp is -5 and must come out as 5.
    const Header headers[] = {
        {"gif", std::string("GIF89a\x07\x00\x05\x00\xf0\x00\x00", 13), {7, 5}},
        {"psd", "8BPS" + std::string("\x00\x01\x00\x00\x00\x00\x00\x00\x00\x04", 10) + bigEndian(5) + bigEndian(7),
         {7, 5}},
        // Stored top row first, with a negative height.
        {"bmp", std::string("BM\0\0\0\0\0\0\0\0\0\0\0\0\x28\0\0\0\x07\0\0\0\xfb\xff\xff\xff", 26), {7, 5}},
        {"jpg",
         std::string("\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xff\xc0\x00\x11\x08\x00\x05\x00\x07\x03", 19),
         {7, 5}},
    };
    for (const Header& header : headers)
    {
        sf::Vector2u size;
        EXPECT_TRUE(PictureFile::readSize(header.bytes, size)) << header.kind;
        EXPECT_EQ(size, header.size) << header.kind;
    }
}

TEST_F(PictureFileTest, WhatIsNoPictureOfAnAllowedSizeIsRefusedByItsReasonWithoutWaiting)
{
    // Nobody writes to this FIFO, so a reader that opened it in the ordinary blocking way would
    // never return.
    ASSERT_EQ(mkfifo(folder.file("fifo.png").c_str(), 0644), 0);
    folder.write("huge.png", pngHeader(8192, 8192));
    // One pixel over on one side is enough: the limit holds for each side, not for the area.
    folder.write("wide.png", pngHeader(PictureFile::sideLimit + 1, 1));
    folder.write("text.png", "not a picture");
    folder.write("empty.png", "");
    // The size passes here, so the refusal has to come from the decoder.
    folder.write("garbage.png", pngHeader(7, 5) + "garbage");
    // A file larger than any picture, without its bytes on the disk.
    {
        folder.write("long.bmp", "BM");
        // Growing the file by its size alone puts it one byte over the limit, the smallest size
        // that must be refused.
        fs::resize_file(folder.file("long.bmp"), PictureFile::fileSizeLimit + 1);
    }

    struct Case
    {
        const char* file;
        std::string reason;
    };
    const Case cases[] = {
        {"missing.png", "No such file or directory"},
        {"fifo.png", "not a regular file but a FIFO"},
        {"huge.png", "8192 x 8192 pixels, more than the 4096 x 4096 allowed"},
        {"wide.png", "4097 x 1 pixels, more than the 4096 x 4096 allowed"},
        {"text.png", "not a file that can be decoded"},
        {"empty.png", "not a file that can be decoded"},
        {"garbage.png", "not a file that can be decoded"},
        {"long.bmp", std::to_string(PictureFile::fileSizeLimit + 1) + " bytes, more than the " +
                         std::to_string(PictureFile::fileSizeLimit) + " bytes allowed"},
    };
    for (const Case& c : cases)
    {
        sf::Image image;
        std::string reason;
        EXPECT_FALSE(PictureFile::read(folder.file(c.file), PictureFile::sideLimit, image, reason)) << c.file;
        EXPECT_EQ(reason, c.reason) << c.file;
        // A refused file leaves the caller's image empty, even where the header gave a size.
        EXPECT_EQ(image.getSize(), sf::Vector2u(0, 0)) << c.file;
    }

    // The limit is the caller's: the graphics card's largest texture may be smaller.
    ASSERT_TRUE(pattern.saveToFile(folder.file("pattern.png")));
    sf::Image image;
    std::string reason;
    // Just the width of 7 exceeds 6, while the height of 5 would fit.
    EXPECT_FALSE(PictureFile::read(folder.file("pattern.png"), 6, image, reason));
    EXPECT_EQ(reason, "7 x 5 pixels, more than the 6 x 6 allowed");
}
