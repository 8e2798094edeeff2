/*
 * Keeps a tree of widgets and passes drawing, hit tests and mouse resets down through it. Children
 * are held by shared pointers, while each child points back at its container with a plain pointer,
 * so the two must be changed together. The order of the list is the stacking order: drawing runs
 * forwards and hit tests backwards, so what is seen on top is also hit first.
 */
#include "gui/Container.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>

namespace gui
{

Container::~Container()
{
    // Children that outlive their container must not point back at it.
    for (const auto& widget : widgets)
        widget->parent = nullptr;
}

bool Container::add(const std::shared_ptr<Widget>& widget, const std::string& name)
{
    if (!widget)
        return false;
    // A container inside itself would make the recursive walks below endless.
    for (const Widget* ancestor = this; ancestor != nullptr; ancestor = ancestor->parent)
    {
        if (ancestor == widget.get())
            return false;
    }

    // Hold it: the old parent may have the only other reference.
    std::shared_ptr<Widget> keep = widget;
    // Must come before the new parent is set, because remove() clears the parent.
    if (widget->parent != nullptr)
        widget->parent->remove(widget);

    widget->parent = this;
    widget->widgetName = name;
    widgets.push_back(keep);
    return true;
}

bool Container::remove(const std::shared_ptr<Widget>& widget)
{
    auto found = std::find(widgets.begin(), widgets.end(), widget);
    if (found == widgets.end())
        return false;

    // Keeps the child alive past the erase. The argument may refer to the erased list element
    // itself, so only this copy is used afterwards.
    std::shared_ptr<Widget> removed = *found;
    widgets.erase(found);
    detach(*removed);
    return true;
}

void Container::removeAllWidgets()
{
    // The list is emptied before any child is released, so nothing ever sees a
    // half-cleared tree.
    std::vector<std::shared_ptr<Widget>> removed;
    removed.swap(widgets);
    for (const auto& widget : removed)
        detach(*widget);
}

void Container::detach(Widget& widget)
{
    // Virtual, so a removed container clears its whole subtree, and a widget taken out while
    // pressed does not come back pressed.
    widget.forgetMouseState();
    widget.parent = nullptr;
}

std::shared_ptr<Widget> Container::get(const std::string& name) const
{
    // Widgets added without a name carry the empty one and would match.
    if (name.empty())
        return nullptr;
    for (const auto& widget : widgets)
    {
        if (widget->widgetName == name)
            return widget;
        // A container's contents are searched before its later siblings, so of two equal names the
        // one inside an earlier panel wins.
        if (auto container = dynamic_cast<const Container*>(widget.get()))
        {
            if (auto found = container->get(name))
                return found;
        }
    }
    return nullptr;
}

std::shared_ptr<Widget> Container::findWidgetAt(sf::Vector2f point) const
{
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
    {
        const std::shared_ptr<Widget>& widget = *it;
        if (!widget->isVisible())
            continue;
        // A container without a hit does not end the search, so siblings beneath it are still
        // tried. Enabled is not checked: a disabled widget still covers what lies under it.
        if (auto container = dynamic_cast<const Container*>(widget.get()))
        {
            if (auto found = container->findWidgetAt(point))
                return found;
        }
        else if (widget->isMouseOnWidget(point))
        {
            return widget;
        }
    }
    return nullptr;
}

bool Container::isMouseOnWidget(sf::Vector2f point) const
{
    return findWidgetAt(point) != nullptr;
}

void Container::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    for (const auto& widget : widgets)
    {
        if (!widget->isVisible())
            continue;
        sf::Vector2f size = widget->getSize();
        sf::Vector2f origin = widget->getOrigin();
        // A fresh copy for each child, so one child's shift does not carry over to the next.
        sf::RenderStates childStates = states;
        // The origin is a fraction of the size: position 400, 300 with size 200 x 40 and origin
        // 0.5, 0.5 puts the corner at 300, 280.
        childStates.transform.translate(widget->getPosition() - sf::Vector2f(origin.x * size.x, origin.y * size.y));
        widget->draw(target, childStates);
    }
}

void Container::leftMouseReleased()
{
    Widget::leftMouseReleased();
    // Reaches hidden children too, wherever the mouse is, as the button may go up away from the
    // widget it was pressed on.
    for (const auto& widget : widgets)
        widget->leftMouseReleased();
}

void Container::forgetMouseState()
{
    Widget::forgetMouseState();
    for (const auto& widget : widgets)
        widget->forgetMouseState();
}

} // namespace gui
