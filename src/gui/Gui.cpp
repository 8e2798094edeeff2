/*
 * Feeds window events into a widget tree and draws that tree. handleEvent refreshes the root's
 * size, maps the mouse pixel into widget coordinates and passes it to a mouse method, which asks
 * the root for the widget there and updates the hover, the focus and the press. Those three are
 * weak pointers, and since handlers can change the tree in the middle of an event, they are
 * resolved through stillInTree and widgets are checked again with contains after callbacks.
 * Keyboard-style moves choose their target from the visible, enabled controls by geometry first
 * and by tree order second.
 */
#include "gui/Gui.hpp"

#include "gui/DrawHelpers.hpp"
#include "gui/Group.hpp"
#include "gui/Widget.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <cmath>

namespace gui
{

namespace
{

// Shown only while it and every container above it are.
bool isShown(const Widget& widget)
{
    // Climbs the parent chain, because a visible widget inside a hidden container is still not on
    // screen.
    for (const Widget* ancestor = &widget; ancestor != nullptr; ancestor = ancestor->getParent())
    {
        if (!ancestor->isVisible())
            return false;
    }
    return true;
}

sf::Vector2f centreOf(const sf::FloatRect& bounds)
{
    return {bounds.left + bounds.width / 2, bounds.top + bounds.height / 2};
}

bool overlap(float firstStart, float firstLength, float secondStart, float secondLength)
{
    // Both comparisons are strict, so spans that only touch do not overlap: 0 to 10 and 10 to 20
    // fail on 10 < 10.
    return firstStart < secondStart + secondLength && secondStart < firstStart + firstLength;
}

} // namespace

Gui::Gui() : root(Group::create())
{
    // Replaces the relative size a Group starts with; updateSize gives the root its real size in
    // units later.
    root->setSize(0, 0);
}

Gui::Gui(sf::RenderWindow& window) : Gui()
{
    setTarget(window);
}

Gui::~Gui()
{
    removeAllWidgets();
}

void Gui::setTarget(sf::RenderWindow& window)
{
    target = &window;
    updateSize();
}

void Gui::updateSize()
{
    // With a view of its own the root is measured in view units, and size is left untouched here.
    if (ownView)
    {
        root->setSize(ownView->getSize());
        return;
    }
    // Read every time: a resize or a re-created window changes it under us.
    if (target != nullptr && target->isOpen())
    {
        sf::Vector2u windowSize = target->getSize();
        size = {static_cast<float>(windowSize.x), static_cast<float>(windowSize.y)};
    }
    root->setSize(size);
}

sf::View Gui::getView() const
{
    if (ownView)
        return *ownView;
    return sf::View(sf::FloatRect(0, 0, size.x, size.y));
}

void Gui::setView(const sf::View& view)
{
    ownView = view;
    updateSize();
}

sf::Vector2f Gui::toWidgetCoordinates(int x, int y) const
{
    if (!ownView)
        return sf::Vector2f(static_cast<float>(x), static_cast<float>(y));
    // The viewport is a part of the window's current size.
    sf::Vector2f windowSize = size;
    // updateSize returns before refreshing size when there is a view of its own, so an open window
    // is asked directly.
    if (target != nullptr && target->isOpen())
        windowSize = sf::Vector2f(target->getSize());
    const sf::FloatRect viewport = ownView->getViewport();
    const sf::Vector2f viewSize = ownView->getSize();
    const sf::Vector2f viewTopLeft = ownView->getCenter() - viewSize / 2.f;
    const float shownWidth = viewport.width * windowSize.x;
    const float shownHeight = viewport.height * windowSize.y;
    // A viewport or window without area would make the divisions below divide by zero; the pixel
    // is passed through unmapped instead.
    if (shownWidth <= 0 || shownHeight <= 0)
        return sf::Vector2f(static_cast<float>(x), static_cast<float>(y));
    // Takes the pixel's distance from the viewport's corner, scales it to view units and adds the
    // view's corner. In an 800x600 window with a full viewport and a 400x300 view centred on (200,
    // 150), pixel (600, 300) becomes (300, 150).
    return {viewTopLeft.x + (static_cast<float>(x) - viewport.left * windowSize.x) * viewSize.x / shownWidth,
            viewTopLeft.y + (static_cast<float>(y) - viewport.top * windowSize.y) * viewSize.y / shownHeight};
}

bool Gui::add(const std::shared_ptr<Widget>& widget, const std::string& name)
{
    return root->add(widget, name);
}

bool Gui::remove(const std::shared_ptr<Widget>& widget)
{
    return root->remove(widget);
}

void Gui::removeAllWidgets()
{
    // Uses lock rather than stillInTree, so a widget that has left the tree but is still alive
    // elsewhere also loses its mouse state. This happens before the root lets go of its widgets,
    // while the tracked ones can still be reached.
    for (std::weak_ptr<Widget>* tracked : {&hoveredWidget, &pressedWidget, &focusedWidget})
    {
        if (std::shared_ptr<Widget> widget = tracked->lock())
            widget->forgetMouseState();
        tracked->reset();
    }
    root->removeAllWidgets();
}

const std::vector<std::shared_ptr<Widget>>& Gui::getWidgets() const
{
    return root->getWidgets();
}

std::shared_ptr<Widget> Gui::get(const std::string& name) const
{
    return root->get(name);
}

bool Gui::setFont(const std::string& path)
{
    // Loading goes into a new font object, so a failed load returns before the root or the global
    // font is touched.
    auto font = std::make_shared<sf::Font>();
    if (!font->loadFromFile(path))
        return false;
    root->setFont(font);
    Widget::setGlobalFont(font);
    return true;
}

std::shared_ptr<sf::Font> Gui::getFont() const
{
    return root->getFont();
}

bool Gui::contains(const Widget& widget) const
{
    // Membership is decided by reaching this root through the parents, so a detached subtree or
    // one under another Gui gives false. The root itself counts as contained.
    for (const Widget* ancestor = &widget; ancestor != nullptr; ancestor = ancestor->getParent())
    {
        if (ancestor == root.get())
            return true;
    }
    return false;
}

std::shared_ptr<Widget> Gui::stillInTree(std::weak_ptr<Widget>& tracked) const
{
    std::shared_ptr<Widget> widget = tracked.lock();
    if (widget && contains(*widget))
        return widget;
    tracked.reset();
    return nullptr;
}

void Gui::updateHovered(const std::shared_ptr<Widget>& widget)
{
    std::shared_ptr<Widget> previous = stillInTree(hoveredWidget);
    if (previous == widget)
        return;
    // Stored before the callbacks run. If the leave handler changes the hover again, the pointer
    // no longer equals widget and the enter below is skipped.
    hoveredWidget = widget;
    if (previous)
        previous->mouseLeft();
    // The leave handler may have changed the tree.
    if (widget && hoveredWidget.lock() == widget && contains(*widget))
        widget->mouseEntered();
}

void Gui::updateFocused(const std::shared_ptr<Widget>& widget)
{
    // A widget that cannot take the focus is treated like no widget, so clicking one clears the
    // focus instead of leaving it where it was.
    std::shared_ptr<Widget> focus = widget && widget->canGainFocus() ? widget : nullptr;
    std::shared_ptr<Widget> previous = stillInTree(focusedWidget);
    if (previous == focus)
        return;
    // The old holder is told first, so it has given up the focus before the new one is told it has
    // it.
    if (previous)
        previous->setFocused(false);
    focusedWidget = focus;
    if (focus)
        focus->setFocused(true);
}

bool Gui::handleEvent(const sf::Event& event)
{
    switch (event.type)
    {
    case sf::Event::Resized:
        // The event's size matters while no open window is bound; otherwise updateSize overwrites
        // it with the window's own. The event is reported as unused so that the program can react
        // to it too.
        size = {static_cast<float>(event.size.width), static_cast<float>(event.size.height)};
        updateSize();
        return false;
    case sf::Event::MouseMoved:
        // The size is refreshed before mapping and hit testing, so both work on the window as it
        // is now. The other mouse cases do the same.
        updateSize();
        return mouseMoved(toWidgetCoordinates(event.mouseMove.x, event.mouseMove.y));
    case sf::Event::MouseButtonPressed:
        updateSize();
        return mousePressed(event.mouseButton.button == sf::Mouse::Left,
                            toWidgetCoordinates(event.mouseButton.x, event.mouseButton.y));
    case sf::Event::MouseButtonReleased:
        updateSize();
        return mouseReleased(event.mouseButton.button == sf::Mouse::Left,
                             toWidgetCoordinates(event.mouseButton.x, event.mouseButton.y));
    case sf::Event::MouseWheelScrolled:
        // SFML also sends the old MouseWheelMoved for the same notch: only this one counts.
        if (event.mouseWheelScroll.wheel != sf::Mouse::VerticalWheel)
            return false;
        updateSize();
        return mouseWheelScrolled(event.mouseWheelScroll.delta,
                                  toWidgetCoordinates(event.mouseWheelScroll.x, event.mouseWheelScroll.y));
    case sf::Event::MouseLeft:
        // Only the hover ends here. The pressed widget stays tracked, so a drag can continue if
        // further mouse events arrive.
        updateHovered(nullptr);
        return false;
    default:
        return false;
    }
}

void Gui::collectFocusable(const Container& container, std::vector<std::shared_ptr<Widget>>& found) const
{
    for (const auto& widget : container.getWidgets())
    {
        // Skipping a hidden container skips everything inside it, so no ancestor check is needed
        // per control.
        if (!widget->isVisible())
            continue;
        // Containers are searched depth first and are not candidates themselves; their controls
        // take the container's place in the order.
        if (auto child = dynamic_cast<const Container*>(widget.get()))
            collectFocusable(*child, found);
        else if (widget->isEnabled() && widget->canGainFocus())
            found.push_back(widget);
    }
}

std::vector<std::shared_ptr<Widget>> Gui::focusableWidgets() const
{
    std::vector<std::shared_ptr<Widget>> found;
    collectFocusable(*root, found);
    return found;
}

void Gui::focusFirst()
{
    std::vector<std::shared_ptr<Widget>> candidates = focusableWidgets();
    updateFocused(candidates.empty() ? nullptr : candidates.front());
}

std::shared_ptr<Widget> Gui::nextFocus(const std::shared_ptr<Widget>& from, FocusDirection direction) const
{
    const std::vector<std::shared_ptr<Widget>> candidates = focusableWidgets();
    const sf::FloatRect fromBounds = from->getAbsoluteBounds();
    const sf::Vector2f fromCentre = centreOf(fromBounds);
    const bool vertical = direction == FocusDirection::Up || direction == FocusDirection::Down;
    // The y axis grows downwards, so Down and Right are positive. Multiplying by the sign makes
    // the distance positive for anything on the requested side.
    const float sign = direction == FocusDirection::Down || direction == FocusDirection::Right ? 1.f : -1.f;

    // The nearest control that way, in the same column or row.
    std::shared_ptr<Widget> best;
    float bestAlong = 0;
    float bestAcross = 0;
    for (const auto& candidate : candidates)
    {
        if (candidate == from)
            continue;
        const sf::FloatRect bounds = candidate->getAbsoluteBounds();
        const sf::Vector2f offset = centreOf(bounds) - fromCentre;
        const float along = sign * (vertical ? offset.y : offset.x);
        const float across = std::fabs(vertical ? offset.x : offset.y);
        const bool lined = vertical ? overlap(fromBounds.left, fromBounds.width, bounds.left, bounds.width)
                                    : overlap(fromBounds.top, fromBounds.height, bounds.top, bounds.height);
        // Drops controls behind or level with the start, and those outside its column or row.
        // Going Up from a centre at y 20, a control centred at y 80 has along -60 and is rejected;
        // going Down it has 60 and stays.
        if (along <= 0 || !lined)
            continue;
        // Distance along the direction decides first, the sideways offset only on an exact tie. On
        // a full tie the earlier control stays, because the comparison is strict.
        if (!best || along < bestAlong || (along == bestAlong && across < bestAcross))
        {
            best = candidate;
            bestAlong = along;
            bestAcross = across;
        }
    }
    // Left and Right end here even without a match; only Up and Down fall back to tree order.
    if (best || !vertical)
        return best;

    // Nothing straight above or below: the order the controls were added in.
    auto at = std::find(candidates.begin(), candidates.end(), from);
    // The start may itself be no candidate, for instance when it can no longer take the focus; the
    // move then begins at the first control.
    if (at == candidates.end())
        return candidates.empty() ? nullptr : candidates.front();
    // The order does not wrap: Down on the last control and Up on the first give an empty pointer,
    // and moveFocus then returns false.
    if (direction == FocusDirection::Down)
        return std::next(at) == candidates.end() ? nullptr : *std::next(at);
    return at == candidates.begin() ? nullptr : *std::prev(at);
}

bool Gui::moveFocus(FocusDirection direction)
{
    std::shared_ptr<Widget> focused = stillInTree(focusedWidget);
    // A hidden or disabled holder counts as no focus, so the move starts over at the first control
    // rather than from something the user cannot see or use.
    if (focused && (!isShown(*focused) || !focused->isEnabled()))
        focused = nullptr;
    if (!focused)
    {
        focusFirst();
        return stillInTree(focusedWidget) != nullptr;
    }
    // When the widget consumes the step itself, neither the focus nor the hover changes.
    if (focused->focusedStep(direction))
        return true;

    std::shared_ptr<Widget> next = nextFocus(focused, direction);
    // With nowhere to go, the method returns before the hover is cleared, so a failed move leaves
    // the display as it was.
    if (!next)
        return false;
    // The focus now moves away from the mouse: the widget under it no longer
    // looks hovered until the mouse moves again.
    updateHovered(nullptr);
    updateFocused(next);
    return true;
}

bool Gui::pressFocused()
{
    std::shared_ptr<Widget> focused = stillInTree(focusedWidget);
    // The tracked focus is kept when the widget is hidden or disabled, so a press works again once
    // it is shown and enabled.
    if (!focused || !isShown(*focused) || !focused->isEnabled())
        return false;
    focused->focusedPress();
    return true;
}

std::shared_ptr<Widget> Gui::getFocusedWidget()
{
    return stillInTree(focusedWidget);
}

void Gui::setFocusedWidget(const std::shared_ptr<Widget>& widget)
{
    // A widget from outside this tree is handled like an empty pointer: it clears the current
    // focus.
    updateFocused(widget && contains(*widget) ? widget : nullptr);
}

void Gui::setFocusOutline(sf::Color color, float thickness)
{
    focusOutlineColor = color;
    focusOutlineThickness = thickness;
}

// Called from draw after the target was found set and open; target is dereferenced here without
// another check.
void Gui::drawFocusOutline()
{
    std::shared_ptr<Widget> focused = stillInTree(focusedWidget);
    if (!focused || focusOutlineThickness <= 0 || !isShown(*focused) || focused->showsOwnFocus())
        return;
    // Just outside the widget, so that it covers none of it.
    const float gap = focusOutlineThickness + 2;
    // drawBorders paints inward from the enlarged rectangle, which leaves 2 units clear around the
    // widget. With thickness 3 the gap is 5, so a 100x20 widget at (10, 10) gets a 110x30 frame at
    // (5, 5).
    sf::FloatRect bounds = focused->getAbsoluteBounds();
    bounds.left -= gap;
    bounds.top -= gap;
    bounds.width += 2 * gap;
    bounds.height += 2 * gap;
    drawBorders(*target, sf::RenderStates::Default, bounds, focusOutlineThickness, focusOutlineColor);
}

bool Gui::mouseMoved(sf::Vector2f point)
{
    std::shared_ptr<Widget> widget = root->findWidgetAt(point);
    // While the left button is held after a press on a widget, no other
    // widget lights up; one that grabbed the mouse stays lit wherever it goes.
    std::shared_ptr<Widget> pressed = stillInTree(pressedWidget);
    // Both parts are needed: the pointer says which widget took the press, the flag whether that
    // widget still considers the button down.
    bool held = pressed && pressed->leftMouseDown;
    // Dragging off a pressed widget that does not grab the mouse leaves nothing hovered; coming
    // back onto it lights it again.
    if (held)
        updateHovered(pressed->grabsMouse() || widget == pressed ? pressed : nullptr);
    else
        updateHovered(widget);
    // The focus follows the mouse onto the controls it hovers, but not away
    // from one that the held button is still dragging.
    if (!held && widget && contains(*widget) && widget->isEnabled() && widget->canGainFocus())
        updateFocused(widget);

    // A widget that grabbed the mouse follows it wherever it goes.
    pressed = stillInTree(pressedWidget);
    // Looked up again because the hover and focus callbacks above may have removed the widget. A
    // grabbing widget gets the move instead of the one under the mouse.
    if (pressed && pressed->grabsMouse())
    {
        pressed->mouseMoved(point);
        return true;
    }
    if (widget && contains(*widget))
    {
        widget->mouseMoved(point);
        return true;
    }
    // A widget that was hit but removed by a callback still counts as having used the event.
    return widget != nullptr;
}

bool Gui::mousePressed(bool left, sf::Vector2f point)
{
    std::shared_ptr<Widget> widget = root->findWidgetAt(point);
    // The hover is updated first, so a press that arrives without a preceding move still finds the
    // right widget lit.
    updateHovered(widget);
    if (!left)
        return widget != nullptr;

    // Pressing on empty space passes an empty pointer and so drops the focus.
    updateFocused(widget);
    // The callbacks above may have taken the widget out of the tree; it must then not be pressed
    // or tracked.
    if (!widget || !contains(*widget))
        return widget != nullptr;
    // Tracked before the call, so a press handler that empties the tree also clears this mark.
    // Setting it afterwards would bring back a removed widget.
    pressedWidget = widget;
    widget->leftMousePressed(point);
    return true;
}

bool Gui::mouseReleased(bool left, sf::Vector2f point)
{
    std::shared_ptr<Widget> widget = root->findWidgetAt(point);
    if (!left)
        return widget != nullptr;

    // Decide the click before the marks go, then clear them everywhere, then
    // call out: the handler may empty the tree.
    std::shared_ptr<Widget> pressed = stillInTree(pressedWidget);
    // A click needs the press and the release on the same widget: pressing one button and
    // releasing over another clicks neither.
    bool clicked = widget && widget == pressed && pressed->leftMouseDown;
    pressedWidget.reset();
    static_cast<Widget&>(*root).leftMouseReleased();

    if (clicked)
        widget->leftMouseClicked(point);

    // The press kept the hover on the pressed widget; the widget under the
    // mouse in the tree as it is now takes it back.
    std::shared_ptr<Widget> under = root->findWidgetAt(point);
    // The hit test is repeated because the click handler may have removed, hidden or added widgets
    // since the first one.
    updateHovered(under);
    return widget != nullptr;
}

bool Gui::mouseWheelScrolled(float delta, sf::Vector2f point)
{
    // The wheel goes to the widget under the mouse, whatever holds the focus or the press.
    std::shared_ptr<Widget> widget = root->findWidgetAt(point);
    if (!widget)
        return false;
    return widget->mouseWheelScrolled(delta, point);
}

void Gui::draw()
{
    if (target == nullptr || !target->isOpen())
        return;
    updateSize();

    // The window's view is saved and put back around the drawing, since the Gui shares the window
    // with the program's own scene. The outline is drawn after the tree so that no widget covers
    // it, and before the view is restored because its bounds are in widget coordinates.
    sf::View previous = target->getView();
    target->setView(getView());
    root->draw(*target, sf::RenderStates::Default);
    drawFocusOutline();
    target->setView(previous);
}

} // namespace gui
