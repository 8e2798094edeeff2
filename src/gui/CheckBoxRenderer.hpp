#pragma once

#include "gui/Texture.hpp"

#include <SFML/Graphics/Color.hpp>

#include <optional>

namespace gui
{

// The look of a CheckBox; one renderer may be shared by many checkboxes. A
// colour left unset for a state falls back to the plain one. The textures
// fill the box; without them a square mark shows the checked state.
class CheckBoxRenderer
{
public:
    // What the checkbox is doing, for choosing a colour or texture.
    struct State
    {
        bool enabled = true;
        bool checked = false;
        bool hovered = false;
        // The left button is held on it.
        bool down = false;
    };

    void setTextureUnchecked(const Texture& texture) { textureUnchecked = texture; }
    void setTextureChecked(const Texture& texture) { textureChecked = texture; }

    // Added to the texture's colours while the mouse is over the checkbox;
    // black (the default) adds nothing.
    void setTextureLightHover(sf::Color light) { textureLightHover = light; }
    // Multiplies the texture's colours while the left button is held on it.
    void setTextureColorDown(sf::Color color) { textureColorDown = color; }
    sf::Color getTextureLight(const State& state) const;
    sf::Color getTextureColor(const State& state) const;

    void setBorders(float thickness) { borders = thickness; }
    float getBorders() const { return borders; }

    void setBackgroundColor(sf::Color color) { backgroundColor = color; }
    void setBackgroundColorChecked(sf::Color color) { backgroundColorChecked = color; }
    void setBackgroundColorCheckedDisabled(sf::Color color) { backgroundColorCheckedDisabled = color; }
    void setBackgroundColorCheckedHover(sf::Color color) { backgroundColorCheckedHover = color; }
    void setBackgroundColorDisabled(sf::Color color) { backgroundColorDisabled = color; }
    void setBackgroundColorHover(sf::Color color) { backgroundColorHover = color; }

    void setBorderColor(sf::Color color) { borderColor = color; }
    void setBorderColorChecked(sf::Color color) { borderColorChecked = color; }
    void setBorderColorCheckedDisabled(sf::Color color) { borderColorCheckedDisabled = color; }
    void setBorderColorCheckedHover(sf::Color color) { borderColorCheckedHover = color; }
    void setBorderColorDisabled(sf::Color color) { borderColorDisabled = color; }
    void setBorderColorHover(sf::Color color) { borderColorHover = color; }

    void setCheckColor(sf::Color color) { checkColor = color; }
    sf::Color getCheckColor() const { return checkColor; }
    void setTextColor(sf::Color color) { textColor = color; }
    sf::Color getTextColor() const { return textColor; }

    // The texture for the state; may be unloaded.
    const Texture& getTexture(const State& state) const;
    sf::Color getBackgroundColor(const State& state) const;
    sf::Color getBorderColor(const State& state) const;

private:
    Texture textureUnchecked;
    Texture textureChecked;
    sf::Color textureLightHover = sf::Color::Black;
    sf::Color textureColorDown = sf::Color::White;

    float borders = 1;

    sf::Color backgroundColor = sf::Color::White;
    std::optional<sf::Color> backgroundColorChecked;
    std::optional<sf::Color> backgroundColorCheckedDisabled;
    std::optional<sf::Color> backgroundColorCheckedHover;
    std::optional<sf::Color> backgroundColorDisabled;
    std::optional<sf::Color> backgroundColorHover;

    sf::Color borderColor{60, 60, 60};
    std::optional<sf::Color> borderColorChecked;
    std::optional<sf::Color> borderColorCheckedDisabled;
    std::optional<sf::Color> borderColorCheckedHover;
    std::optional<sf::Color> borderColorDisabled;
    std::optional<sf::Color> borderColorHover;

    sf::Color checkColor{60, 60, 60};
    sf::Color textColor{60, 60, 60};
};

} // namespace gui
