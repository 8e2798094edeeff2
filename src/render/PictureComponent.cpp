#include "render/PictureComponent.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <fstream>
#include <iterator>
#include <utility>

namespace
{

// The width and height of a PNG are the first fields of its first chunk.
bool pngSize(const std::vector<char>& bytes, sf::Vector2u& size)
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

sf::Image decode(std::shared_ptr<const std::vector<char>> bytes)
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
    std::ifstream file(path, std::ios::binary);
    auto bytes = std::make_shared<std::vector<char>>((std::istreambuf_iterator<char>(file)),
                                                     std::istreambuf_iterator<char>());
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
    std::ifstream file(path, std::ios::binary);
    auto bytes = std::make_shared<const std::vector<char>>((std::istreambuf_iterator<char>(file)),
                                                           std::istreambuf_iterator<char>());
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
