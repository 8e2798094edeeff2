/*
 * Chooses a checkbox's picture, tint, light and colours from the state passed in, so one renderer
 * can serve many checkboxes. Being checked splits the colour choices first, then disabled, then
 * hovered; being held down affects only the texture's tint and light.
 */
#include "gui/CheckBoxRenderer.hpp"

#include "gui/DrawHelpers.hpp"

namespace gui
{

const Texture& CheckBoxRenderer::getTexture(const State& state) const
{
    // There is no fallback between the two; CheckBox::draw() copes with an unloaded one.
    return state.checked ? textureChecked : textureUnchecked;
}

sf::Color CheckBoxRenderer::getTextureLight(const State& state) const
{
    // The light goes out while the button is held, leaving the pressed tint to show alone.
    return state.enabled && state.hovered && !state.down ? textureLightHover : sf::Color::Black;
}

sf::Color CheckBoxRenderer::getTextureColor(const State& state) const
{
    return state.enabled && state.down ? textureColorDown : sf::Color::White;
}

sf::Color CheckBoxRenderer::getBackgroundColor(const State& state) const
{
    if (state.checked)
    {
        // The disabled colour outranks the checked one, so a checked box with only those two set
        // still looks disabled.
        if (!state.enabled)
            return firstSet({&backgroundColorCheckedDisabled, &backgroundColorDisabled, &backgroundColorChecked},
                            backgroundColor);
        // Without a checked hover colour the box keeps its checked colour; the unchecked hover
        // colour is not used.
        if (state.hovered)
            return firstSet({&backgroundColorCheckedHover, &backgroundColorChecked}, backgroundColor);
        return firstSet({&backgroundColorChecked}, backgroundColor);
    }
    if (!state.enabled)
        return firstSet({&backgroundColorDisabled}, backgroundColor);
    if (state.hovered)
        return firstSet({&backgroundColorHover}, backgroundColor);
    return backgroundColor;
}

sf::Color CheckBoxRenderer::getBorderColor(const State& state) const
{
    if (state.checked)
    {
        if (!state.enabled)
            return firstSet({&borderColorCheckedDisabled, &borderColorDisabled, &borderColorChecked}, borderColor);
        if (state.hovered)
            return firstSet({&borderColorCheckedHover, &borderColorChecked}, borderColor);
        return firstSet({&borderColorChecked}, borderColor);
    }
    if (!state.enabled)
        return firstSet({&borderColorDisabled}, borderColor);
    if (state.hovered)
        return firstSet({&borderColorHover}, borderColor);
    return borderColor;
}

} // namespace gui
