/*
 * Draws a clickable button from a renderer's look and reports presses through onPress. When
 * drawing, the widget's flags are gathered into one state, and the renderer picks pictures and
 * colours for it. A mouse click and a focused press end in the same signal, and neither does
 * anything while the button is disabled. The renderer exists from construction on and is never
 * replaced by an empty one, so it is used unchecked.
 */
#include "gui/BitmapButton.hpp"

#include "gui/DrawHelpers.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cmath>

namespace gui
{

BitmapButton::BitmapButton(const std::string& text) : text(text), renderer(std::make_shared<ButtonRenderer>())
{
}

std::shared_ptr<BitmapButton> BitmapButton::create(const std::string& text)
{
    return std::make_shared<BitmapButton>(text);
}

void BitmapButton::setRenderer(std::shared_ptr<ButtonRenderer> newRenderer)
{
    if (newRenderer)
        renderer = std::move(newRenderer);
}

ButtonRenderer::State BitmapButton::getState() const
{
    ButtonRenderer::State state;
    state.enabled = isEnabled();
    state.down = isDown();
    // Focus counts as hovering here, so a focused button gets the hover look without the mouse.
    // isDown() still needs the real hover.
    state.hovered = isHovered() || isFocused();
    state.focused = isFocused();
    return state;
}

sf::Vector2f BitmapButton::getNaturalSize() const
{
    // Measured in the default state, so a hover or pressed picture of another size does not resize
    // the button.
    ButtonRenderer::State plain;
    sf::Vector2u imageSize = renderer->getTexture(plain).getImageSize();
    if (imageSize.x == 0 || imageSize.y == 0)
        return {120, 30};
    return {static_cast<float>(imageSize.x), static_cast<float>(imageSize.y)};
}

bool BitmapButton::isMouseOnWidget(sf::Vector2f point) const
{
    sf::FloatRect bounds = getAbsoluteBounds();
    if (!bounds.contains(point))
        return false;
    // A picture is hit only where it shows, not on its clear margin.
    ButtonRenderer::State plain;
    const Texture& picture = renderer->getTexture(plain);
    if (!picture.isLoaded())
        return true;
    // The picture is stretched, so the point is passed as fractions of the bounds: x 150 on a
    // button at 100, 200 wide, gives 0.25. An empty button has already failed contains(), so
    // nothing divides by zero.
    return picture.isSolidAt({(point.x - bounds.left) / bounds.width, (point.y - bounds.top) / bounds.height});
}

void BitmapButton::leftMouseClicked(sf::Vector2f)
{
    if (isEnabled())
        onPress.emit();
}

bool BitmapButton::showsOwnFocus() const
{
    return renderer->hasHoverLook();
}

void BitmapButton::focusedPress()
{
    if (isEnabled())
        onPress.emit();
}

void BitmapButton::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    ButtonRenderer::State state = getState();
    sf::FloatRect bounds({0, 0}, getSize());

    drawFilledRect(target, states, bounds, renderer->getBackgroundColor(state));
    // Only the picture takes the pressed offset; background, borders and text stay put.
    sf::FloatRect pictureBounds = bounds;
    pictureBounds.left += renderer->getTextureOffset(state).x;
    pictureBounds.top += renderer->getTextureOffset(state).y;
    drawTexture(target, states, pictureBounds, renderer->getTexture(state), renderer->getTextureColor(state));
    drawBorders(target, states, bounds, renderer->getBorders(), renderer->getBorderColor(state));

    std::shared_ptr<sf::Font> font = getFont();
    if (text.empty() || !font)
        return;
    sf::Text shown(sf::String::fromUtf8(text.begin(), text.end()), *font, textSize);
    shown.setFillColor(renderer->getTextColor(state));
    sf::FloatRect textBounds = shown.getLocalBounds();
    float lineHeight = font->getLineSpacing(textSize);
    // Centres the span from the text's origin to its right edge: width 200, left 2 and text width
    // 80 give x 59. The height uses the line spacing, not the glyphs, so labels with and without
    // descenders line up. Rounding avoids blurred text.
    shown.setPosition(std::round((bounds.width - textBounds.left - textBounds.width) / 2),
                      std::round((bounds.height - lineHeight) / 2));
    target.draw(shown, states);
}

} // namespace gui
