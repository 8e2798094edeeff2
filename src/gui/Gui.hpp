#pragma once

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

class Group;
class Widget;

// The root of a widget tree drawn into one window. Its view is the window in
// pixels, one unit per pixel, whatever size the window has now (also after
// the window was re-created on the same object), until it is given a view of
// its own: then the widgets live in that view's coordinates and the mouse is
// mapped through it, so every widget is hit where it is drawn.
//
// Mouse events go to the topmost visible widget under the mouse. Handlers run
// inside handleEvent and may change the tree in any way, including emptying it.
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

private:
    void updateSize();
    // Where a window pixel lies in the widgets' coordinates.
    sf::Vector2f toWidgetCoordinates(int x, int y) const;
    // The tracked widget if it is still in the tree; forgets it otherwise.
    std::shared_ptr<Widget> stillInTree(std::weak_ptr<Widget>& tracked) const;
    // Sends leave and enter as the widget under the mouse changes.
    void updateHovered(const std::shared_ptr<Widget>& widget);
    void updateFocused(const std::shared_ptr<Widget>& widget);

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
};

} // namespace gui
