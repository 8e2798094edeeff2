#pragma once

#include "render/SpriteComponent.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>

#include <future>
#include <memory>
#include <string>

namespace sf
{
class Texture;
}

// A full-screen picture that is a texture only while it is on screen. Its
// image file is read once at start-up and kept as it is on disk (a fraction
// of the decoded size); the texture is made from it when the picture is
// drawn and let go again when a frame is drawn without it. A 1920 x 1080
// picture is 8 MB as a texture, and only one screen shows at a time.
class PictureComponent : public SpriteComponent
{
public:
    PictureComponent(int drawOrder, std::shared_ptr<GameObject> owner, std::shared_ptr<sf::Texture> texture);

    // Reads the file at start-up. A PNG's size comes from its header, so the
    // picture is decoded only when first shown; any other image is decoded
    // now. A file that cannot be read is reported as any texture's, and the
    // picture stays empty.
    void loadFile(const std::string& path);
    // Starts decoding on a thread of its own: for the picture of the first
    // screen, whose decoding then overlaps the rest of the loading.
    void decodeAhead();
    // Takes over a decoding of the same file started elsewhere, earlier.
    void adoptDecoding(std::future<sf::Image> earlier);
    // The image in the file; an empty image when the file cannot be read or
    // decoded. Safe on any thread: a missing file says nothing.
    static sf::Image decodeFile(const std::string& path);
    // The picture's size in pixels; (0, 0) when there is none.
    sf::Vector2u getSize() const { return size; }

    // Makes the texture if the picture has none now.
    void makeResident();
    // Lets the texture go; the file is kept to make it again.
    void release();
    bool isResident() const { return resident; }

    void draw(sf::RenderTarget& target) override;

    // The texture the sprite shows; the same object throughout.
    std::shared_ptr<sf::Texture> texture;

private:
    std::string path;
    std::shared_ptr<const std::string> fileBytes;
    std::future<sf::Image> decoding;
    sf::Vector2u size;
    bool resident = false;
    // A file that could not be decoded is reported once, not every frame.
    bool failed = false;
};
