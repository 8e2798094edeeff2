#pragma once

#include "gui/Layout.hpp"
#include "gui/Signal.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>

namespace sf
{
class Font;
class RenderTarget;
}

namespace gui
{

class Container;

// A way to move the keyboard focus, or to step a focused control's value.
enum class FocusDirection
{
    Up,
    Down,
    Left,
    Right
};

// Base of every widget: where it sits in its parent, how large it is, whether
// it is shown, and the mouse events the Gui delivers to it.
//
// A widget is placed at its position in its parent's coordinates; its origin
// (0 to 1 of its own size) says which point of it lies there, so an origin of
// (1, 0) puts its top-right corner on the position.
class Widget
{
public:
    Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;
    virtual ~Widget() = default;

    void setPosition(Layout x, Layout y);
    void setPosition(sf::Vector2f position);
    // The position in pixels inside the parent, as set (the origin's point).
    sf::Vector2f getPosition() const;

    void setSize(Layout width, Layout height);
    void setSize(sf::Vector2f size);
    // The size in pixels; a widget never given a size has its natural one.
    sf::Vector2f getSize() const;

    void setOrigin(float x, float y);
    sf::Vector2f getOrigin() const { return origin; }

    // The top-left corner on the screen.
    sf::Vector2f getAbsolutePosition() const;
    sf::FloatRect getAbsoluteBounds() const;

    // A hidden widget is neither drawn nor reached by the mouse, nor are its children.
    void setVisible(bool visible);
    bool isVisible() const { return visible; }

    // A disabled widget still covers what lies beneath it but does not react.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled; }

    bool isHovered() const { return hovered; }
    bool isFocused() const { return focused; }

    Container* getParent() const { return parent; }
    const std::string& getWidgetName() const { return widgetName; }

    // The font for text: the widget's own, else its parent's, else the font the
    // latest Gui::setFont loaded (so a widget can measure text before it is added).
    void setFont(std::shared_ptr<sf::Font> font);
    std::shared_ptr<sf::Font> getFont() const;
    static void setGlobalFont(std::shared_ptr<sf::Font> font);
    static std::shared_ptr<sf::Font> getGlobalFont();

    // Whether the point (screen coordinates) hits this widget.
    virtual bool isMouseOnWidget(sf::Vector2f point) const;

    // Draws the widget; states already carry the move to its top-left corner.
    virtual void draw(sf::RenderTarget& target, sf::RenderStates states) const = 0;

    Signal<> onMouseEnter;
    Signal<> onMouseLeave;

protected:
    // The size of a widget that was never given one.
    virtual sf::Vector2f getNaturalSize() const { return {}; }

    // The mouse, as the Gui delivers it. Handlers may run inside any of these
    // and may remove this widget from the tree.
    virtual void mouseEntered();
    virtual void mouseLeft();
    virtual void leftMousePressed(sf::Vector2f point);
    // The left button went up over this widget after it went down over it.
    virtual void leftMouseClicked(sf::Vector2f point);
    virtual void mouseMoved(sf::Vector2f point);
    // Whether the widget used the wheel.
    virtual bool mouseWheelScrolled(float delta, sf::Vector2f point);
    // The left button went up anywhere: whatever was pressed is pressed no more.
    virtual void leftMouseReleased();
    // Whether the widget keeps getting mouse moves while the button it saw go
    // down is held, wherever the mouse goes.
    virtual bool grabsMouse() const { return false; }
    virtual bool canGainFocus() const { return false; }
    virtual void setFocused(bool focused);
    // Whether the focused widget used the direction itself (a slider steps
    // its value) instead of letting the focus move on.
    virtual bool focusedStep(FocusDirection direction);
    // What a press on the focused widget does (a button fires, a checkbox toggles).
    virtual void focusedPress();
    // Whether the widget's own look shows that it has the focus; the Gui
    // outlines the others.
    virtual bool showsOwnFocus() const { return false; }
    // Drops hover, pressed and focus marks without calling any handler: the
    // widget has left the tree.
    virtual void forgetMouseState();

    bool leftMouseDown = false;

private:
    friend class Container;
    friend class Gui;

    Container* parent = nullptr;
    std::string widgetName;
    Layout positionX;
    Layout positionY;
    Layout width;
    Layout height;
    bool sizeSet = false;
    sf::Vector2f origin;
    bool visible = true;
    bool enabled = true;
    bool hovered = false;
    bool focused = false;
    std::shared_ptr<sf::Font> font;
};

} // namespace gui
