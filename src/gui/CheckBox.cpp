/*
 * Shows a box that a click or a focused press toggles, with optional text to its right and an
 * optional caption picture. Both kinds of press go through setChecked(), the one place that
 * changes the state and fires onChange. Text and caption lie outside the widget's size, so the hit
 * test adds them itself and must agree with where draw() puts them.
 */
#include "gui/CheckBox.hpp"

#include "gui/DrawHelpers.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cmath>

namespace gui
{

namespace
{
// The gap between the box and its text, as a part of the box's width.
constexpr float textGapRatio = 0.2f;
} // namespace

CheckBox::CheckBox(const std::string& text) : text(text), renderer(std::make_shared<CheckBoxRenderer>())
{
}

std::shared_ptr<CheckBox> CheckBox::create(const std::string& text)
{
    return std::make_shared<CheckBox>(text);
}

void CheckBox::setChecked(bool newChecked)
{
    // Stopping here keeps two checkboxes that set each other from onChange from calling back and
    // forth without end.
    if (newChecked == checked)
        return;
    // Stored before the signal, so a handler that calls isChecked() sees the new state.
    checked = newChecked;
    onChange.emit(checked);
}

void CheckBox::setRenderer(std::shared_ptr<CheckBoxRenderer> newRenderer)
{
    if (newRenderer)
        renderer = std::move(newRenderer);
}

sf::Vector2f CheckBox::getNaturalSize() const
{
    // The default state is unchecked, so toggling does not change the natural size.
    CheckBoxRenderer::State unchecked;
    sf::Vector2u imageSize = renderer->getTexture(unchecked).getImageSize();
    if (imageSize.x == 0 || imageSize.y == 0)
        return {24, 24};
    return {static_cast<float>(imageSize.x), static_cast<float>(imageSize.y)};
}

void CheckBox::leftMouseClicked(sf::Vector2f)
{
    if (isEnabled())
        setChecked(!checked);
}

void CheckBox::focusedPress()
{
    if (isEnabled())
        setChecked(!checked);
}

float CheckBox::getTextWidth() const
{
    std::shared_ptr<sf::Font> font = getFont();
    if (text.empty() || !font)
        return 0;
    sf::Text shown(sf::String::fromUtf8(text.begin(), text.end()), *font, textSize);
    sf::FloatRect bounds = shown.getLocalBounds();
    // Mirrors the text's place in draw(), before rounding: a box 24 wide has a gap of 4.8, so text
    // with left 1 and width 60 adds 65.8.
    return textGapRatio * getSize().x + bounds.left + bounds.width;
}

void CheckBox::setCaptionPicture(const Texture& normal, const Texture& hover, const sf::FloatRect& area)
{
    captionPicture = normal;
    captionPictureHover = hover;
    captionArea = area;
}

bool CheckBox::isMouseOnWidget(sf::Vector2f point) const
{
    sf::FloatRect bounds = getAbsoluteBounds();
    sf::FloatRect caption(bounds.left + captionArea.left, bounds.top + captionArea.top, captionArea.width,
                          captionArea.height);
    // Only the width grows, so the text takes clicks just within the box's height.
    bounds.width += getTextWidth();
    // The two areas are tested apart, not joined: with the box at x 300 and a caption from 180 to
    // 280, a point at 290 misses.
    return bounds.contains(point) || (captionPicture.isLoaded() && caption.contains(point));
}

void CheckBox::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    CheckBoxRenderer::State state;
    state.enabled = isEnabled();
    state.checked = checked;
    state.hovered = isHovered();
    state.down = isDown();
    sf::FloatRect box({0, 0}, getSize());

    // Drawn first, so the box covers the caption where they overlap.
    if (captionPicture.isLoaded())
    {
        const bool lit = state.enabled && state.hovered && captionPictureHover.isLoaded();
        drawTexture(target, states, captionArea, lit ? captionPictureHover : captionPicture);
    }

    drawFilledRect(target, states, box, renderer->getBackgroundColor(state));
    const Texture& texture = renderer->getTexture(state);
    if (texture.isLoaded())
    {
        drawTexture(target, states, box, texture, renderer->getTextureColor(state));
        // Must follow drawTexture(), as the light is added to the picture already drawn.
        lightTexture(target, states, box, texture, renderer->getTextureLight(state));
    }
    else if (checked)
    {
        // Reached when the checked texture is not loaded, even if the unchecked one is. A 24 x 24
        // box gets a 12 x 12 mark starting at 6, 6.
        sf::FloatRect mark(box.width / 4, box.height / 4, box.width / 2, box.height / 2);
        drawFilledRect(target, states, mark, renderer->getCheckColor());
    }
    drawBorders(target, states, box, renderer->getBorders(), renderer->getBorderColor(state));

    std::shared_ptr<sf::Font> font = getFont();
    if (text.empty() || !font)
        return;
    sf::Text shown(sf::String::fromUtf8(text.begin(), text.end()), *font, textSize);
    shown.setFillColor(renderer->getTextColor());
    shown.setPosition(std::round(box.width * (1 + textGapRatio)),
                      std::round((box.height - font->getLineSpacing(textSize)) / 2));
    target.draw(shown, states);
}

} // namespace gui
