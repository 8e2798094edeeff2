#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace sf
{
class Image;
class Texture;
} // namespace sf

namespace gui
{

// An image for widgets. Copies share the same pixels, so one loaded texture
// can be handed to many buttons and pictures.
class Texture
{
public:
    static constexpr bool defaultSmooth = true;

    // Loads the image at path, or only partRect of it when that is not empty.
    // middleRect (the stretchable middle of nine-slice images) is accepted for
    // the callers' sake and not used: every widget stretches the whole image.
    // Returns false, leaving the texture unloaded, when the file is missing or
    // no image, or when partRect lies outside the image.
    bool load(const std::string& path, const sf::IntRect& partRect = {}, const sf::IntRect& middleRect = {},
              bool smooth = defaultSmooth);
    // The same from an image read elsewhere; `imageId` becomes the id.
    bool load(const sf::Image& image, const std::string& imageId, const sf::IntRect& partRect = {},
              bool smooth = defaultSmooth);

    bool isLoaded() const { return texture != nullptr; }
    // The size of the loaded part; (0, 0) when not loaded.
    sf::Vector2u getImageSize() const;
    // The path of the last successful load.
    const std::string& getId() const { return id; }
    // Null when not loaded.
    const sf::Texture* getTexture() const { return texture.get(); }

    // Whether the image is solid (at least half opaque) at the point, given
    // as a part (0 to 1) of its width and height; false outside the image or
    // when not loaded.
    bool isSolidAt(sf::Vector2f part) const;

private:
    std::shared_ptr<const sf::Texture> texture;
    // Per pixel of the loaded part, row by row: whether it is solid. Kept so
    // that a widget is hit only where its picture shows.
    std::shared_ptr<const std::vector<bool>> solid;
    std::string id;
};

} // namespace gui
