#pragma once

#include "gui/Widget.hpp"

#include <memory>
#include <string>
#include <vector>

namespace gui
{

// A widget that holds others: they are placed relative to its top-left
// corner, drawn in the order added (later ones on top) and hidden with it.
// A container is no target of its own: the mouse reaches what lies under it
// wherever it has no child. Children are not clipped to its bounds.
class Container : public Widget
{
public:
    ~Container() override;

    // Takes the widget out of its previous parent first. Refuses (false) an
    // empty pointer, this container itself and any of its ancestors.
    bool add(const std::shared_ptr<Widget>& widget, const std::string& name = "");
    // Whether the widget was a child of this container.
    bool remove(const std::shared_ptr<Widget>& widget);
    void removeAllWidgets();

    const std::vector<std::shared_ptr<Widget>>& getWidgets() const { return widgets; }
    // The first widget of that name, searched depth first; empty for "".
    std::shared_ptr<Widget> get(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> get(const std::string& name) const
    {
        return std::dynamic_pointer_cast<T>(get(name));
    }

    // The topmost visible widget (not container) under the point, or empty.
    std::shared_ptr<Widget> findWidgetAt(sf::Vector2f point) const;

    bool isMouseOnWidget(sf::Vector2f point) const override;
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

protected:
    void leftMouseReleased() override;
    void forgetMouseState() override;

private:
    // Forgets every mark of the widget and its children and unlinks it from this container.
    void detach(Widget& widget);

    std::vector<std::shared_ptr<Widget>> widgets;
};

} // namespace gui
