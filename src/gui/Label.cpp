/*
 * Measures, places and draws a block of text inside a box. The natural size, the text position and
 * the drawing all go through measure, which keeps the laid-out sf::Text and its block size in
 * mutable fields and rebuilds them only when an input differs. Colours, padding and borders are
 * read from the renderer at each use, so changing them needs no new layout.
 */
#include "gui/Label.hpp"

#include "gui/DrawHelpers.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>
#include <cmath>

namespace gui
{

Label::Label(const std::string& text) : text(text), renderer(std::make_shared<LabelRenderer>())
{
}

std::shared_ptr<Label> Label::create(const std::string& text)
{
    return std::make_shared<Label>(text);
}

void Label::setText(const std::string& newText)
{
    // Setting the same text again keeps the cached layout, so callers may do so every frame at
    // little cost.
    if (newText == text)
        return;
    text = newText;
    textChanged = true;
}

void Label::setTextSize(unsigned size)
{
    if (size == textSize)
        return;
    textSize = size;
    textChanged = true;
}

void Label::setRenderer(std::shared_ptr<LabelRenderer> newRenderer)
{
    if (newRenderer)
        renderer = std::move(newRenderer);
}

void Label::measure() const
{
    std::shared_ptr<sf::Font> font = getFont();
    sf::Uint32 style = renderer->getTextStyle();
    // The font and style are compared by value at each call, so changes made through the parent or
    // a shared renderer are noticed without any notification.
    if (!textChanged && font == measuredFont && style == measuredStyle)
        return;

    textChanged = false;
    // sf::Text refers to its font without owning it; this shared pointer keeps the font alive as
    // long as shownText uses it.
    measuredFont = font;
    measuredStyle = style;
    if (!font)
    {
        // Drops the reference to the previous font, which may be gone now that measuredFont no
        // longer holds it.
        shownText = sf::Text();
        textBlockSize = {};
        return;
    }

    shownText.setFont(*font);
    shownText.setString(sf::String::fromUtf8(text.begin(), text.end()));
    shownText.setCharacterSize(textSize);
    shownText.setStyle(style);

    // Lines are newlines plus one, so a trailing newline adds an empty line: "a\nb\n" is three
    // lines high. Even an empty text keeps the height of one.
    std::size_t lines = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    sf::FloatRect bounds = shownText.getLocalBounds();
    // The width reaches from the pen's start to the right edge of the ink, so a
    // right-aligned text ends exactly at the padding.
    textBlockSize = {text.empty() ? 0.f : bounds.left + bounds.width,
                     static_cast<float>(lines) * font->getLineSpacing(textSize)};
}

sf::Vector2f Label::getTextBlockSize() const
{
    measure();
    return textBlockSize;
}

sf::Vector2f Label::getNaturalSize() const
{
    const LabelRenderer::Padding& padding = renderer->getPadding();
    // Borders take space on both sides. An 80x20 block with padding 5 all round and borders of 1
    // needs 92x32.
    float borders = 2 * renderer->getBorders();
    sf::Vector2f block = getTextBlockSize();
    return {block.x + padding.left + padding.right + borders, block.y + padding.top + padding.bottom + borders};
}

sf::Vector2f Label::getTextPosition() const
{
    const LabelRenderer::Padding& padding = renderer->getPadding();
    float borders = renderer->getBorders();
    sf::Vector2f size = getSize();
    sf::Vector2f block = getTextBlockSize();

    float left = borders + padding.left;
    float right = size.x - borders - padding.right;
    float top = borders + padding.top;
    float bottom = size.y - borders - padding.bottom;

    float x = left;
    // Half the spare width goes on each side: between 10 and 110 a 40 wide block starts at 40. A
    // block wider than the space spills over equally at both ends.
    if (horizontalAlignment == HorizontalAlignment::Center)
        x = left + (right - left - block.x) / 2;
    else if (horizontalAlignment == HorizontalAlignment::Right)
        x = right - block.x;

    float y = top;
    if (verticalAlignment == VerticalAlignment::Center)
        y = top + (bottom - top - block.y) / 2;
    else if (verticalAlignment == VerticalAlignment::Bottom)
        y = bottom - block.y;

    // Whole pixels keep the glyphs sharp.
    return {std::round(x), std::round(y)};
}

bool Label::isMouseOnWidget(sf::Vector2f point) const
{
    return !transparent && Widget::isMouseOnWidget(point);
}

void Label::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    sf::FloatRect bounds({0, 0}, getSize());
    drawFilledRect(target, states, bounds, renderer->getBackgroundColor());
    drawBorders(target, states, bounds, renderer->getBorders(), renderer->getBorderColor());

    // Must come before measuredFont is read, which could otherwise be out of date.
    measure();
    if (!measuredFont || text.empty())
        return;
    shownText.setFillColor(renderer->getTextColor());
    shownText.setPosition(getTextPosition());

    // A view that scales the widgets would scale the glyphs' pixels too and
    // blur small text; the glyphs are made at the size they show at instead,
    // and the text is scaled back to the size it was laid out at.
    const sf::View& view = target.getView();
    // Pixels per view unit, taken from the height alone. A view 600 units high on 1200 pixels
    // gives 2, so size 18 is rasterised at 36 and scaled back by 0.5.
    const float shownScale = static_cast<float>(target.getViewport(view).height) / view.getSize().y;
    const unsigned shownSize = static_cast<unsigned>(std::lround(static_cast<float>(textSize) * shownScale));
    // Without a difference there is nothing to correct, and a zero size would break the division
    // below.
    if (shownSize == textSize || shownSize == 0 || textSize == 0)
    {
        target.draw(shownText, states);
        return;
    }
    // A copy is resized, because shownText must keep the layout size that the cached measurements
    // belong to.
    sf::Text scaled = shownText;
    scaled.setCharacterSize(shownSize);
    const float backToLayout = static_cast<float>(textSize) / static_cast<float>(shownSize);
    scaled.setScale(backToLayout, backToLayout);
    target.draw(scaled, states);
}

} // namespace gui
