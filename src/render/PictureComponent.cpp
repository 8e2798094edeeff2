#include "render/PictureComponent.hpp"

#include "core/PictureFile.hpp"
#include "core/RegularFile.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <utility>

namespace
{

// The whole file; empty when it cannot be read (a FIFO or a device is
// refused rather than waited on).
std::string readPicture(const std::string& path)
{
    std::string bytes;
    std::string problem;
    if (!RegularFile::read(path, PictureFile::fileSizeLimit, bytes, problem))
        bytes.clear();
    return bytes;
}

// Empty when the picture does not decode or is larger than any picture may be.
sf::Image decode(std::shared_ptr<const std::string> bytes)
{
    sf::Image image;
    std::string reason;
    PictureFile::decode(*bytes, PictureFile::sideLimit, image, reason);
    return image;
}

bool isPng(const std::string& bytes)
{
    return bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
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
    if (!isPng(*bytes) || !PictureFile::readSize(*bytes, size) ||
        !PictureFile::sizeProblem(size, PictureFile::sideLimit).empty())
    {
        // Missing, unreadable, too large or not a PNG: any other image is
        // decoded now and kept; the rest stays an empty picture.
        size = sf::Vector2u();
        sf::Image image = decode(bytes);
        if (image.getSize().x > 0 && texture->loadFromImage(image))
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
        failed = true;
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
