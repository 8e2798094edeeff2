#pragma once

#include "gui/Texture.hpp"
#include "gui/Widget.hpp"

#include <memory>

namespace gui
{

// An image stretched over the widget; as large as the image until resized.
class Picture : public Widget
{
public:
    explicit Picture(const Texture& texture = Texture());

    static std::shared_ptr<Picture> create(const Texture& texture = Texture());
    // An empty pointer makes a picture without an image.
    static std::shared_ptr<Picture> create(const std::shared_ptr<Texture>& texture);

    void setTexture(const Texture& newTexture) { texture = newTexture; }
    const Texture& getTexture() const { return texture; }

    // A transparent picture lets the mouse through to what lies beneath it.
    void setTransparent(bool newTransparent) { transparent = newTransparent; }
    bool isTransparent() const { return transparent; }

    // From 0, unseen, to 1, as the image itself.
    void setOpacity(float newOpacity) { opacity = newOpacity; }
    float getOpacity() const { return opacity; }

    bool isMouseOnWidget(sf::Vector2f point) const override;
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

protected:
    sf::Vector2f getNaturalSize() const override;

private:
    Texture texture;
    bool transparent = false;
    float opacity = 1;
};

} // namespace gui
