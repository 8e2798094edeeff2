/*
 * Keeps a number within a range and maps it to a thumb position and back. Presses, drags, wheel
 * notches and focus steps all end in setValue, which snaps, clamps and stores the number, then
 * emits onValueChange if it changed. getThumbRect turns the value into the rectangle used for
 * drawing, hit testing and grabbing; valueAt goes the other way and relies on the dragOffset that
 * leftMousePressed has recorded.
 */
#include "gui/Slider.hpp"

#include "gui/DrawHelpers.hpp"

#include <algorithm>
#include <cmath>

namespace gui
{

// Inside the initialisers this->minimum is the member, already made finite, not the parameter of
// the same name. It is declared before value, so it is set by the time value copies it.
Slider::Slider(float minimum, float maximum)
    : minimum(std::isfinite(minimum) ? minimum : 0), maximum(std::isfinite(maximum) ? maximum : 0),
      value(this->minimum), renderer(std::make_shared<SliderRenderer>())
{
    if (this->maximum < this->minimum)
        this->maximum = this->minimum;
}

std::shared_ptr<Slider> Slider::create(float minimum, float maximum)
{
    return std::make_shared<Slider>(minimum, maximum);
}

void Slider::setMinimum(float newMinimum)
{
    if (!std::isfinite(newMinimum))
        return;
    minimum = newMinimum;
    // The limits must be in order before setValue runs, because std::clamp requires it. Refitting
    // the value may emit: with 0 to 10 and value 3, a new minimum of 5 moves the value to 5.
    maximum = std::max(maximum, minimum);
    setValue(value);
}

void Slider::setMaximum(float newMaximum)
{
    if (!std::isfinite(newMaximum))
        return;
    maximum = newMaximum;
    minimum = std::min(minimum, maximum);
    setValue(value);
}

void Slider::setStep(float newStep)
{
    if (!std::isfinite(newStep) || newStep < 0)
        return;
    step = newStep;
    setValue(value);
}

float Slider::snapAndClamp(float candidate) const
{
    // Steps count from the minimum, and clamping comes last so that the maximum stays reachable.
    // With 0 to 10 and step 4, 5 snaps to 4, while 10 rounds up to 12 and is clamped to 10.
    if (step > 0)
        candidate = minimum + std::round((candidate - minimum) / step) * step;
    return std::clamp(candidate, minimum, maximum);
}

void Slider::setValue(float newValue)
{
    if (std::isnan(newValue))
        return;
    float snapped = snapAndClamp(newValue);
    if (snapped == value)
        return;
    // Stored before the emit so that a handler calling getValue sees the new number. The emit
    // comes last because a handler may destroy the slider.
    value = snapped;
    onValueChange.emit(value);
}

void Slider::setRenderer(std::shared_ptr<SliderRenderer> newRenderer)
{
    if (newRenderer)
        renderer = std::move(newRenderer);
}

bool Slider::isVertical() const
{
    sf::Vector2f size = getSize();
    return size.y > size.x;
}

sf::FloatRect Slider::getThumbRect() const
{
    sf::Vector2f size = getSize();
    // Equal limits would divide by zero, so the thumb then rests at the minimum's end.
    float ratio = maximum > minimum ? (value - minimum) / (maximum - minimum) : 0;
    sf::Vector2u image = renderer->getTextureThumb().getImageSize();
    bool hasImage = image.x > 0 && image.y > 0;

    // The thumb is as thick as the track is across and centred on the value's
    // point; a thumb image keeps its proportions.
    if (isVertical())
    {
        float length = hasImage ? size.x * image.y / image.x : size.x / 2;
        // Screen y grows downwards, so the ratio is flipped to put the maximum at the top.
        float centre = size.y * (1 - ratio);
        return {0, centre - length / 2, size.x, length};
    }
    float length = hasImage ? size.y * image.x / image.y : size.y / 2;
    // With no image, a 200 by 16 slider has a thumb 8 long; at value 0 of 0 to 10 it starts at -4,
    // half outside the track.
    float centre = size.x * ratio;
    return {centre - length / 2, 0, length, size.y};
}

float Slider::valueAt(sf::Vector2f point) const
{
    sf::FloatRect bounds = getAbsoluteBounds();
    float ratio = 0;
    if (isVertical())
        ratio = bounds.height > 0 ? 1 - (point.y + dragOffset - bounds.top) / bounds.height : 0;
    else
        ratio = bounds.width > 0 ? (point.x + dragOffset - bounds.left) / bounds.width : 0;
    // Clamping the ratio holds the value at a limit while a drag goes past the track's end.
    return minimum + std::clamp(ratio, 0.f, 1.f) * (maximum - minimum);
}

bool Slider::isMouseOnWidget(sf::Vector2f point) const
{
    // The thumb may stick out over the track's ends.
    sf::Vector2f topLeft = getAbsolutePosition();
    sf::FloatRect thumb = getThumbRect();
    thumb.left += topLeft.x;
    thumb.top += topLeft.y;
    return Widget::isMouseOnWidget(point) || thumb.contains(point);
}

void Slider::leftMousePressed(sf::Vector2f point)
{
    // The base class sets leftMouseDown, which mouseMoved and draw test to recognise a drag.
    Widget::leftMousePressed(point);
    if (!isEnabled())
        return;

    // Grabbing the thumb keeps it where it is under the mouse; a press on the
    // track brings the thumb there.
    sf::Vector2f topLeft = getAbsolutePosition();
    sf::FloatRect thumb = getThumbRect();
    sf::Vector2f centre(topLeft.x + thumb.left + thumb.width / 2, topLeft.y + thumb.top + thumb.height / 2);
    thumb.left += topLeft.x;
    thumb.top += topLeft.y;
    if (thumb.contains(point))
    {
        // If the centre is at x 100 and the press at 97, the offset is 3. Moving to 117 then puts
        // the centre at 120, which is value 6 on a 200 pixel track from 0 to 10.
        dragOffset = isVertical() ? centre.y - point.y : centre.x - point.x;
        return;
    }
    // Clears the offset of an earlier drag before valueAt reads it.
    dragOffset = 0;
    setValue(valueAt(point));
}

void Slider::mouseMoved(sf::Vector2f point)
{
    if (leftMouseDown && isEnabled())
        setValue(valueAt(point));
}

bool Slider::mouseWheelScrolled(float delta, sf::Vector2f)
{
    if (!changeValueOnScroll || !isEnabled())
        return false;
    setValue(value + delta * (step > 0 ? step : 1));
    // The wheel counts as used even when the value already sits at a limit.
    return true;
}

bool Slider::focusedStep(FocusDirection direction)
{
    if (!isEnabled())
        return false;
    const float stepSize = step > 0 ? step : 1;
    if (isVertical())
    {
        // Directions across the slider's axis are refused, leaving them to the caller.
        if (direction != FocusDirection::Up && direction != FocusDirection::Down)
            return false;
        setValue(value + (direction == FocusDirection::Up ? stepSize : -stepSize));
        return true;
    }
    if (direction != FocusDirection::Left && direction != FocusDirection::Right)
        return false;
    setValue(value + (direction == FocusDirection::Right ? stepSize : -stepSize));
    return true;
}

void Slider::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    sf::FloatRect track({0, 0}, getSize());
    sf::FloatRect thumb = getThumbRect();
    sf::Color border = renderer->getBorderColor(isHovered());

    if (renderer->getTextureTrack().isLoaded())
        drawTexture(target, states, track, renderer->getTextureTrack());
    else
        drawFilledRect(target, states, track, renderer->getTrackColor());
    drawBorders(target, states, track, renderer->getBorders(), border);

    // A drag goes on when the mouse leaves the slider, so this tests the button and not the hover
    // mark. Being dragged also takes precedence over the hover light below.
    const bool dragged = leftMouseDown && isEnabled();
    if (renderer->getTextureThumb().isLoaded())
    {
        drawTexture(target, states, thumb, renderer->getTextureThumb(),
                    dragged ? renderer->getThumbColorDown() : sf::Color::White);
        if (isHovered() && !dragged && isEnabled())
            lightTexture(target, states, thumb, renderer->getTextureThumb(), renderer->getThumbLightHover());
    }
    else
        drawFilledRect(target, states, thumb, renderer->getThumbColor());
    drawBorders(target, states, thumb, renderer->getBorders(), border);
}

} // namespace gui
