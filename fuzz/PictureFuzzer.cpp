// Feeds arbitrary bytes to the picture reader the way every picture of the
// game is read: its header first, then the decoder, only for a picture of an
// allowed size.
#include "FuzzCheck.hpp"

#include "core/PictureFile.hpp"

#include <SFML/Graphics/Image.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{

// Small enough that every decoded picture is quick, large enough for
// pictures of every kind.
constexpr unsigned longestSide = 512;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    sf::Vector2u headerSize;
    const bool known = PictureFile::readSize(bytes, headerSize);
    fuzzCheck(!known || (headerSize.x > 0 && headerSize.y > 0), "a known header gives both sides");

    sf::Image image;
    std::string reason;
    const bool decoded = PictureFile::decode(bytes, longestSide, image, reason);
    fuzzCheck(decoded == reason.empty(), "a picture is decoded exactly when no reason is given");
    if (!known)
        fuzzCheck(!decoded, "no picture comes without a header that gives its size");
    if (known && !PictureFile::sizeProblem(headerSize, longestSide).empty())
        fuzzCheck(!decoded && reason == PictureFile::sizeProblem(headerSize, longestSide),
                  "a picture larger than allowed is refused for its size");
    if (decoded)
        fuzzCheck(image.getSize() == headerSize, "the decoded picture has its header's size");
    else
        fuzzCheck(image.getSize() == sf::Vector2u(), "a refused picture leaves no pixels");
    return 0;
}
