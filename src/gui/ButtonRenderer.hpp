#pragma once

#include "gui/Texture.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <optional>

namespace gui
{

// The look of a BitmapButton. A colour left unset for a state falls back to
// the plain one; a texture left unset falls back to the normal texture.
class ButtonRenderer
{
public:
    // What the button is doing, for choosing a colour or texture.
    struct State
    {
        bool enabled = true;
        // The left button is held over it.
        bool down = false;
        bool hovered = false;
        bool focused = false;
    };

    void setTexture(const Texture& texture) { textureNormal = texture; }
    void setTextureHover(const Texture& texture) { textureHover = texture; }
    void setTextureDown(const Texture& texture) { textureDown = texture; }
    void setTextureDisabled(const Texture& texture) { textureDisabled = texture; }
    // Whether a hovered button looks different: a hover texture, or a hover
    // background or border colour of its own.
    bool hasHoverLook() const;

    // While the button is held down its texture's colours are multiplied by
    // this colour and the texture is moved by the offset: a pressed look
    // without a picture of its own.
    void setTextureColorDown(sf::Color color) { textureColorDown = color; }
    void setTextureOffsetDown(sf::Vector2f offset) { textureOffsetDown = offset; }
    sf::Color getTextureColor(const State& state) const;
    sf::Vector2f getTextureOffset(const State& state) const;

    void setBorders(float thickness) { borders = thickness; }
    float getBorders() const { return borders; }

    void setBorderColor(sf::Color color) { borderColor = color; }
    void setBorderColorDisabled(sf::Color color) { borderColorDisabled = color; }
    void setBorderColorDown(sf::Color color) { borderColorDown = color; }
    void setBorderColorFocused(sf::Color color) { borderColorFocused = color; }
    void setBorderColorHover(sf::Color color) { borderColorHover = color; }
    void setBorderColorDownDisabled(sf::Color color) { borderColorDownDisabled = color; }
    void setBorderColorDownFocused(sf::Color color) { borderColorDownFocused = color; }
    void setBorderColorDownHover(sf::Color color) { borderColorDownHover = color; }

    void setBackgroundColor(sf::Color color) { backgroundColor = color; }
    void setBackgroundColorDisabled(sf::Color color) { backgroundColorDisabled = color; }
    void setBackgroundColorDown(sf::Color color) { backgroundColorDown = color; }
    void setBackgroundColorFocused(sf::Color color) { backgroundColorFocused = color; }
    void setBackgroundColorHover(sf::Color color) { backgroundColorHover = color; }
    void setBackgroundColorDownDisabled(sf::Color color) { backgroundColorDownDisabled = color; }
    void setBackgroundColorDownFocused(sf::Color color) { backgroundColorDownFocused = color; }
    void setBackgroundColorDownHover(sf::Color color) { backgroundColorDownHover = color; }

    void setTextColor(sf::Color color) { textColor = color; }
    void setTextColorHover(sf::Color color) { textColorHover = color; }

    const Texture& getTexture(const State& state) const;
    sf::Color getBorderColor(const State& state) const;
    sf::Color getBackgroundColor(const State& state) const;
    sf::Color getTextColor(const State& state) const;

private:
    Texture textureNormal;
    Texture textureHover;
    Texture textureDown;
    Texture textureDisabled;
    sf::Color textureColorDown = sf::Color::White;
    sf::Vector2f textureOffsetDown;

    float borders = 2;

    sf::Color borderColor{60, 60, 60};
    std::optional<sf::Color> borderColorDisabled;
    std::optional<sf::Color> borderColorDown;
    std::optional<sf::Color> borderColorFocused;
    std::optional<sf::Color> borderColorHover;
    std::optional<sf::Color> borderColorDownDisabled;
    std::optional<sf::Color> borderColorDownFocused;
    std::optional<sf::Color> borderColorDownHover;

    sf::Color backgroundColor{245, 245, 245};
    std::optional<sf::Color> backgroundColorDisabled;
    std::optional<sf::Color> backgroundColorDown;
    std::optional<sf::Color> backgroundColorFocused;
    std::optional<sf::Color> backgroundColorHover;
    std::optional<sf::Color> backgroundColorDownDisabled;
    std::optional<sf::Color> backgroundColorDownFocused;
    std::optional<sf::Color> backgroundColorDownHover;

    sf::Color textColor{60, 60, 60};
    std::optional<sf::Color> textColorHover;
};

} // namespace gui
