/*
 * Works out a widget's place, size and font on request by walking up its chain of parents, so a
 * change to a parent shows in the next call. It also keeps the hover, press and focus marks, which
 * the base event methods update and derived widgets read. An override that needs a mark kept must
 * call the base method, as with leftMouseDown on a press.
 */
#include "gui/Widget.hpp"

#include "gui/Container.hpp"

#include <SFML/Graphics/Font.hpp>

namespace gui
{

namespace
{
// The static inside the function is built on first use, so it exists whenever a caller asks; it
// stays null until setGlobalFont fills it.
std::shared_ptr<sf::Font>& globalFont()
{
    static std::shared_ptr<sf::Font> font;
    return font;
}
} // namespace

void Widget::setPosition(Layout x, Layout y)
{
    positionX = x;
    positionY = y;
}

void Widget::setPosition(sf::Vector2f position)
{
    setPosition(position.x, position.y);
}

sf::Vector2f Widget::getPosition() const
{
    // Without a parent, relative lengths resolve against zero, so "50%" gives 0 while absolute
    // lengths keep their pixels.
    sf::Vector2f parentSize = parent ? parent->getSize() : sf::Vector2f();
    return {positionX.resolve(parentSize.x), positionY.resolve(parentSize.y)};
}

void Widget::setSize(Layout newWidth, Layout newHeight)
{
    width = newWidth;
    height = newHeight;
    sizeSet = true;
}

void Widget::setSize(sf::Vector2f size)
{
    setSize(size.x, size.y);
}

sf::Vector2f Widget::getSize() const
{
    if (!sizeSet)
        return getNaturalSize();
    sf::Vector2f parentSize = parent ? parent->getSize() : sf::Vector2f();
    return {width.resolve(parentSize.x), height.resolve(parentSize.y)};
}

void Widget::setOrigin(float x, float y)
{
    origin = {x, y};
}

sf::Vector2f Widget::getAbsolutePosition() const
{
    sf::Vector2f size = getSize();
    // With position (300, 10), size 200 by 16 and origin (1, 0), the top-left corner is (100, 10)
    // inside the parent.
    sf::Vector2f topLeft = getPosition() - sf::Vector2f(origin.x * size.x, origin.y * size.y);
    return parent ? parent->getAbsolutePosition() + topLeft : topLeft;
}

sf::FloatRect Widget::getAbsoluteBounds() const
{
    return {getAbsolutePosition(), getSize()};
}

void Widget::setVisible(bool newVisible)
{
    visible = newVisible;
}

void Widget::setEnabled(bool newEnabled)
{
    enabled = newEnabled;
    // Disabling ends a press in progress, and enabling again does not bring it back.
    if (!enabled)
        leftMouseDown = false;
}

void Widget::setFont(std::shared_ptr<sf::Font> newFont)
{
    font = std::move(newFont);
}

std::shared_ptr<sf::Font> Widget::getFont() const
{
    if (font)
        return font;
    if (parent)
        return parent->getFont();
    return globalFont();
}

void Widget::setGlobalFont(std::shared_ptr<sf::Font> newFont)
{
    globalFont() = std::move(newFont);
}

std::shared_ptr<sf::Font> Widget::getGlobalFont()
{
    return globalFont();
}

bool Widget::isMouseOnWidget(sf::Vector2f point) const
{
    return getAbsoluteBounds().contains(point);
}

void Widget::mouseEntered()
{
    // The mark is set before the emit, so handlers see it, and no member is touched afterwards
    // because a handler may destroy the widget.
    hovered = true;
    onMouseEnter.emit();
}

void Widget::mouseLeft()
{
    hovered = false;
    onMouseLeave.emit();
}

void Widget::leftMousePressed(sf::Vector2f)
{
    if (enabled)
        leftMouseDown = true;
}

void Widget::leftMouseClicked(sf::Vector2f)
{
}

void Widget::mouseMoved(sf::Vector2f)
{
}

bool Widget::mouseWheelScrolled(float, sf::Vector2f)
{
    return false;
}

void Widget::leftMouseReleased()
{
    leftMouseDown = false;
}

void Widget::setFocused(bool newFocused)
{
    focused = newFocused;
}

bool Widget::focusedStep(FocusDirection)
{
    return false;
}

void Widget::focusedPress()
{
}

void Widget::forgetMouseState()
{
    leftMouseDown = false;
    hovered = false;
    focused = false;
}

} // namespace gui
