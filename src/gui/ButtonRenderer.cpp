#include "gui/ButtonRenderer.hpp"

#include <initializer_list>

namespace gui
{

namespace
{
// The first colour set among the choices, most specific first.
sf::Color firstSet(std::initializer_list<const std::optional<sf::Color>*> choices, sf::Color fallback)
{
    for (const std::optional<sf::Color>* choice : choices)
    {
        if (choice->has_value())
            return **choice;
    }
    return fallback;
}
} // namespace

const Texture& ButtonRenderer::getTexture(const State& state) const
{
    if (!state.enabled && textureDisabled.isLoaded())
        return textureDisabled;
    if (state.enabled && state.down && textureDown.isLoaded())
        return textureDown;
    if (state.enabled && state.hovered && textureHover.isLoaded())
        return textureHover;
    return textureNormal;
}

sf::Color ButtonRenderer::getBorderColor(const State& state) const
{
    if (!state.enabled)
    {
        if (state.down)
            return firstSet({&borderColorDownDisabled, &borderColorDisabled}, borderColor);
        return firstSet({&borderColorDisabled}, borderColor);
    }
    if (state.down)
        return firstSet({&borderColorDownHover, &borderColorDownFocused, &borderColorDown}, borderColor);
    if (state.hovered)
        return firstSet({&borderColorHover}, borderColor);
    if (state.focused)
        return firstSet({&borderColorFocused}, borderColor);
    return borderColor;
}

sf::Color ButtonRenderer::getBackgroundColor(const State& state) const
{
    if (!state.enabled)
    {
        if (state.down)
            return firstSet({&backgroundColorDownDisabled, &backgroundColorDisabled}, backgroundColor);
        return firstSet({&backgroundColorDisabled}, backgroundColor);
    }
    if (state.down)
        return firstSet({&backgroundColorDownHover, &backgroundColorDownFocused, &backgroundColorDown},
                        backgroundColor);
    if (state.hovered)
        return firstSet({&backgroundColorHover}, backgroundColor);
    if (state.focused)
        return firstSet({&backgroundColorFocused}, backgroundColor);
    return backgroundColor;
}

sf::Color ButtonRenderer::getTextColor(const State& state) const
{
    if (state.enabled && state.hovered)
        return firstSet({&textColorHover}, textColor);
    return textColor;
}

} // namespace gui
