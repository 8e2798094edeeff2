#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Text.hpp>

namespace gui
{

// The look of a Label: no background and no border until given colours.
class LabelRenderer
{
public:
    // Space between the border and the text, in pixels.
    struct Padding
    {
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
    };

    void setTextColor(sf::Color color) { textColor = color; }
    sf::Color getTextColor() const { return textColor; }

    void setBackgroundColor(sf::Color color) { backgroundColor = color; }
    sf::Color getBackgroundColor() const { return backgroundColor; }

    void setBorderColor(sf::Color color) { borderColor = color; }
    sf::Color getBorderColor() const { return borderColor; }

    // Border thickness in pixels, drawn inside the label; 0 by default.
    void setBorders(float thickness) { borders = thickness; }
    float getBorders() const { return borders; }

    // sf::Text styles, combined (sf::Text::Bold | sf::Text::Italic).
    void setTextStyle(sf::Uint32 style) { textStyle = style; }
    sf::Uint32 getTextStyle() const { return textStyle; }

    void setPadding(float left, float top, float right, float bottom) { padding = {left, top, right, bottom}; }
    void setPadding(float all) { padding = {all, all, all, all}; }
    const Padding& getPadding() const { return padding; }

private:
    sf::Color textColor = sf::Color::Black;
    sf::Color backgroundColor = sf::Color::Transparent;
    sf::Color borderColor = sf::Color::Black;
    float borders = 0;
    sf::Uint32 textStyle = sf::Text::Regular;
    Padding padding;
};

} // namespace gui
