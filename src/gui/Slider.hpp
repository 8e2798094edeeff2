#pragma once

#include "gui/Signal.hpp"
#include "gui/SliderRenderer.hpp"
#include "gui/Widget.hpp"

#include <memory>

namespace gui
{

// A value between a minimum and a maximum, chosen by dragging a thumb along a
// track; horizontal when wider than tall (value grows to the right), else
// vertical (value grows upwards). Values snap to the step (none when the
// step is 0) and stay in range; onValueChange fires with each new value.
class Slider : public Widget
{
public:
    explicit Slider(float minimum = 0, float maximum = 10);

    static std::shared_ptr<Slider> create(float minimum = 0, float maximum = 10);

    // A minimum above the maximum raises the maximum to it.
    void setMinimum(float minimum);
    float getMinimum() const { return minimum; }
    // A maximum below the minimum lowers the minimum to it.
    void setMaximum(float maximum);
    float getMaximum() const { return maximum; }
    // Negative and non-finite steps are ignored.
    void setStep(float step);
    float getStep() const { return step; }
    // Snapped and clamped; a value that is not a number is ignored.
    void setValue(float value);
    float getValue() const { return value; }

    // One wheel notch moves the value by one step (by 1 when the step is 0);
    // wheel up increases it.
    void setChangeValueOnScroll(bool change) { changeValueOnScroll = change; }
    bool getChangeValueOnScroll() const { return changeValueOnScroll; }

    const std::shared_ptr<SliderRenderer>& getRenderer() const { return renderer; }
    // An empty pointer keeps the current renderer.
    void setRenderer(std::shared_ptr<SliderRenderer> newRenderer);

    // The thumb inside the slider, in the slider's own coordinates.
    sf::FloatRect getThumbRect() const;

    bool isMouseOnWidget(sf::Vector2f point) const override;
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    Signal<float> onValueChange;

protected:
    sf::Vector2f getNaturalSize() const override { return {200, 16}; }
    void leftMousePressed(sf::Vector2f point) override;
    void mouseMoved(sf::Vector2f point) override;
    bool mouseWheelScrolled(float delta, sf::Vector2f point) override;
    bool grabsMouse() const override { return true; }
    bool canGainFocus() const override { return true; }
    // One step along the slider's own axis: right or up increases the value.
    bool focusedStep(FocusDirection direction) override;

private:
    bool isVertical() const;
    // The value under a point given in screen coordinates.
    float valueAt(sf::Vector2f point) const;
    float snapAndClamp(float candidate) const;

    float minimum;
    float maximum;
    float step = 1;
    float value;
    bool changeValueOnScroll = true;
    // How far the thumb's centre lay from the mouse when the drag began, along the track.
    float dragOffset = 0;
    std::shared_ptr<SliderRenderer> renderer;
};

} // namespace gui
