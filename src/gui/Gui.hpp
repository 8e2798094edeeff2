#pragma once

#include "gui/Widget.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sf
{
class Event;
class Font;
class RenderWindow;
}

namespace gui
{

class Container;
class Group;

// The root of a widget tree drawn into one window. Its view is the window in
// pixels, one unit per pixel, whatever size the window has now (also after
// the window was re-created on the same object), until it is given a view of
// its own: then the widgets live in that view's coordinates and the mouse is
// mapped through it, so every widget is hit where it is drawn.
//
// Mouse events go to the topmost visible widget under the mouse. Handlers run
// inside handleEvent and may change the tree in any way, including emptying it.
//
// One widget may hold the focus: the one last clicked or hovered, or the one
// the focus was moved to. Which keys or buttons move and press it is for the
// program to decide; the Gui only offers the moves.
class Gui
{
public:
    Gui();
    explicit Gui(sf::RenderWindow& window);
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;
    ~Gui();

    void setTarget(sf::RenderWindow& window);
    sf::RenderWindow* getTarget() const { return target; }

    // Whether a widget used the event.
    bool handleEvent(const sf::Event& event);
    // Draws every visible widget over whatever the window shows; the window's
    // own view is left as it was.
    void draw();

    bool add(const std::shared_ptr<Widget>& widget, const std::string& name = "");
    bool remove(const std::shared_ptr<Widget>& widget);
    // Forgets the hovered, pressed and focused widgets, then drops every widget.
    void removeAllWidgets();
    const std::vector<std::shared_ptr<Widget>>& getWidgets() const;
    std::shared_ptr<Widget> get(const std::string& name) const;

    // Loads the font for every widget's text; on failure the old font stays.
    bool setFont(const std::string& path);
    std::shared_ptr<sf::Font> getFont() const;

    // The view given to setView; otherwise the pixel view, as large as the
    // window (or the latest resize event before any window is bound).
    sf::View getView() const;
    // The widgets are laid out in the view's size, drawn through it and hit
    // through it. Set it again when the window's size changes.
    void setView(const sf::View& view);

    // Whether the widget is in this Gui's tree right now.
    bool contains(const Widget& widget) const;

    // Gives the focus to the first widget that can take it (shown, enabled, a
    // control), in the order the widgets were added; none when there is none.
    void focusFirst();
    // Offers the direction to the focused widget first (a slider steps);
    // otherwise the focus goes to the nearest control that way in the same
    // column (Up, Down) or row (Left, Right). Up and Down without one there go
    // to the previous or next control in the order added. Without a focus the
    // first control takes it. Returns whether the focus or a value changed.
    bool moveFocus(FocusDirection direction);
    // Presses the focused widget as a click would; false without a focus.
    bool pressFocused();
    // The focused widget while it is in the tree, else empty.
    std::shared_ptr<Widget> getFocusedWidget();
    // Gives the focus to the widget; an empty pointer, or a widget that cannot
    // take the focus, leaves none.
    void setFocusedWidget(const std::shared_ptr<Widget>& widget);
    // The frame drawn around a focused widget whose own look does not show the
    // focus; none while the thickness is 0 (the default).
    void setFocusOutline(sf::Color color, float thickness);

private:
    void updateSize();
    // Where a window pixel lies in the widgets' coordinates.
    sf::Vector2f toWidgetCoordinates(int x, int y) const;
    // The tracked widget if it is still in the tree; forgets it otherwise.
    std::shared_ptr<Widget> stillInTree(std::weak_ptr<Widget>& tracked) const;
    // Sends leave and enter as the widget under the mouse changes.
    void updateHovered(const std::shared_ptr<Widget>& widget);
    void updateFocused(const std::shared_ptr<Widget>& widget);

    // The controls that can take the focus now, in the order added.
    std::vector<std::shared_ptr<Widget>> focusableWidgets() const;
    void collectFocusable(const Container& container, std::vector<std::shared_ptr<Widget>>& found) const;
    // The control to move the focus to from the one given, or empty.
    std::shared_ptr<Widget> nextFocus(const std::shared_ptr<Widget>& from, FocusDirection direction) const;
    void drawFocusOutline();

    bool mouseMoved(sf::Vector2f point);
    bool mousePressed(bool left, sf::Vector2f point);
    bool mouseReleased(bool left, sf::Vector2f point);
    bool mouseWheelScrolled(float delta, sf::Vector2f point);

    sf::RenderWindow* target = nullptr;
    std::shared_ptr<Group> root;
    sf::Vector2f size;
    std::optional<sf::View> ownView;
    // Weak, so a removed widget is never kept alive by them; checked against
    // the tree before every use.
    std::weak_ptr<Widget> hoveredWidget;
    std::weak_ptr<Widget> pressedWidget;
    std::weak_ptr<Widget> focusedWidget;
    sf::Color focusOutlineColor = sf::Color::White;
    float focusOutlineThickness = 0;
};

} // namespace gui
