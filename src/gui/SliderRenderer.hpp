#pragma once

#include "gui/Texture.hpp"

#include <SFML/Graphics/Color.hpp>

#include <optional>

namespace gui
{

// The look of a Slider: a track filling the slider and a thumb on it. The
// border is drawn around the track and around the thumb.
class SliderRenderer
{
public:
    void setTextureTrack(const Texture& texture) { textureTrack = texture; }
    const Texture& getTextureTrack() const { return textureTrack; }
    void setTextureThumb(const Texture& texture) { textureThumb = texture; }
    const Texture& getTextureThumb() const { return textureThumb; }

    void setTrackColor(sf::Color color) { trackColor = color; }
    sf::Color getTrackColor() const { return trackColor; }
    void setThumbColor(sf::Color color) { thumbColor = color; }
    sf::Color getThumbColor() const { return thumbColor; }

    // Added to the thumb texture's colours while the mouse is over the slider;
    // black (the default) adds nothing.
    void setThumbLightHover(sf::Color light) { thumbLightHover = light; }
    sf::Color getThumbLightHover() const { return thumbLightHover; }
    // Multiplies the thumb texture's colours while it is being dragged.
    void setThumbColorDown(sf::Color color) { thumbColorDown = color; }
    sf::Color getThumbColorDown() const { return thumbColorDown; }

    void setBorders(float thickness) { borders = thickness; }
    float getBorders() const { return borders; }
    void setBorderColor(sf::Color color) { borderColor = color; }
    void setBorderColorHover(sf::Color color) { borderColorHover = color; }
    sf::Color getBorderColor(bool hovered) const
    {
        return hovered && borderColorHover ? *borderColorHover : borderColor;
    }

private:
    Texture textureTrack;
    Texture textureThumb;
    sf::Color trackColor{245, 245, 245};
    sf::Color thumbColor{200, 200, 200};
    sf::Color thumbLightHover = sf::Color::Black;
    sf::Color thumbColorDown = sf::Color::White;
    float borders = 1;
    sf::Color borderColor{60, 60, 60};
    std::optional<sf::Color> borderColorHover;
};

} // namespace gui
