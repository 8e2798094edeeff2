/*
 * Chooses a button's pictures and colours for a given state, without keeping any state of its own.
 * Each choice tests the conditions in a fixed order and falls back to the plain look where nothing
 * more special was set. Disabled is settled first, so a disabled button takes no hover or pressed
 * look meant for an enabled one.
 */
#include "gui/ButtonRenderer.hpp"

#include "gui/DrawHelpers.hpp"

namespace gui
{

bool ButtonRenderer::hasHoverLook() const
{
    // A hover colour equal to the plain one does not count, since the player would see no change.
    return textureHover.isLoaded() || (backgroundColorHover && *backgroundColorHover != backgroundColor) ||
           (borderColorHover && *borderColorHover != borderColor);
}

const Texture& ButtonRenderer::getTexture(const State& state) const
{
    if (!state.enabled && textureDisabled.isLoaded())
        return textureDisabled;
    if (state.enabled && state.down && textureDown.isLoaded())
        return textureDown;
    // Also reached by a pressed button without a down picture: if it is hovered, it shows the
    // hover picture rather than the normal one.
    if (state.enabled && state.hovered && textureHover.isLoaded())
        return textureHover;
    return textureNormal;
}

sf::Color ButtonRenderer::getTextureColor(const State& state) const
{
    // White leaves the picture's colours as they are when multiplied.
    return state.enabled && state.down ? textureColorDown : sf::Color::White;
}

sf::Vector2f ButtonRenderer::getTextureOffset(const State& state) const
{
    return state.enabled && state.down ? textureOffsetDown : sf::Vector2f();
}

sf::Color ButtonRenderer::getBorderColor(const State& state) const
{
    if (!state.enabled)
    {
        if (state.down)
            return firstSet({&borderColorDownDisabled, &borderColorDisabled}, borderColor);
        return firstSet({&borderColorDisabled}, borderColor);
    }
    // Down is tested before hovered because a pressed BitmapButton is hovered too; the other way
    // round its pressed colours would not show. With no down colour set, the plain colour is used,
    // not the hover one.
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
    // Same order as for the border, so both parts of the button change together.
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
