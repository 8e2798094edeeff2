#include "render/PictureComponent.hpp"

#include "core/RegularFile.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <utility>

namespace
{

// Far above any screen picture the game ships: a 4K picture is a few MB.
constexpr std::size_t pictureFileLimit = 256u << 20;

// The whole file; empty when it cannot be read (a FIFO or a device is
// refused rather than waited on).
std::string readPicture(const std::string& path)
{
    std::string bytes;
    std::string problem;
    if (!RegularFile::read(path, pictureFileLimit, bytes, problem))
        bytes.clear();
    return bytes;
}

// The width and height of a PNG are the first fields of its first chunk.
bool pngSize(const std::string& bytes, sf::Vector2u& size)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24)
        return false;
    for (int i = 0; i < 8; ++i)
    {
        if (static_cast<unsigned char>(bytes[i]) != signature[i])
            return false;
    }
    auto bigEndian = [&bytes](std::size_t at) {
        unsigned value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(bytes[i]);
        return value;
    };
    size = sf::Vector2u(bigEndian(16), bigEndian(20));
    return size.x > 0 && size.y > 0;
}

sf::Image decode(std::shared_ptr<const std::string> bytes)
{
    sf::Image image;
    image.loadFromMemory(bytes->data(), bytes->size());
    return image;
}

} // namespace

PictureComponent::PictureComponent(int drawOrder, std::shared_ptr<GameObject> owner,
                                   std::shared_ptr<sf::Texture> texture)
    : SpriteComponent(drawOrder, std::move(owner)), texture(std::move(texture))
{
}

void PictureComponent::loadFile(const std::string& filePath)
{
    path = filePath;
    auto bytes = std::make_shared<const std::string>(readPicture(path));
    if (bytes->empty() || !pngSize(*bytes, size))
    {
        // Missing, unreadable or not a PNG: the texture loads it as any
        // other image (and reports it the same way) and keeps it.
        texture->loadFromFile(path);
        size = texture->getSize();
        resident = true;
        return;
    }
    fileBytes = std::move(bytes);
}

void PictureComponent::decodeAhead()
{
    if (fileBytes && !resident && !decoding.valid())
        decoding = std::async(std::launch::async, decode, fileBytes);
}

void PictureComponent::adoptDecoding(std::future<sf::Image> earlier)
{
    if (fileBytes && !resident)
        decoding = std::move(earlier);
}

sf::Image PictureComponent::decodeFile(const std::string& path)
{
    auto bytes = std::make_shared<const std::string>(readPicture(path));
    if (bytes->empty())
        return sf::Image();
    return decode(bytes);
}

void PictureComponent::makeResident()
{
    if (resident || failed || !fileBytes)
        return;
    sf::Image image = decoding.valid() ? decoding.get() : decode(fileBytes);
    if (image.getSize() != size || !texture->loadFromImage(image))
    {
        // Loading it as any other image says what is wrong with the file.
        texture->loadFromFile(path);
        failed = texture->getSize() != size;
        resident = !failed;
        return;
    }
    resident = true;
}

void PictureComponent::release()
{
    if (!resident || !fileBytes)
        return;
    *texture = sf::Texture();
    resident = false;
}

void PictureComponent::draw(sf::RenderTarget& target)
{
    makeResident();
    // A file that could not be decoded shows nothing, as an empty texture
    // would.
    if (resident)
        SpriteComponent::draw(target);
}
