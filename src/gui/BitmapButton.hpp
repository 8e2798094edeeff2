#pragma once

#include "gui/ButtonRenderer.hpp"
#include "gui/Signal.hpp"
#include "gui/Widget.hpp"

#include <memory>
#include <string>

namespace gui
{

// A button drawn from its renderer's textures (stretched to its size) with
// optional centred text. onPress fires when the left button goes up over the
// button after it went down over it.
class BitmapButton : public Widget
{
public:
    explicit BitmapButton(const std::string& text = "");

    static std::shared_ptr<BitmapButton> create(const std::string& text = "");

    void setText(const std::string& newText) { text = newText; }
    const std::string& getText() const { return text; }
    void setTextSize(unsigned size) { textSize = size; }
    unsigned getTextSize() const { return textSize; }

    const std::shared_ptr<ButtonRenderer>& getRenderer() const { return renderer; }
    // An empty pointer keeps the current renderer.
    void setRenderer(std::shared_ptr<ButtonRenderer> newRenderer);

    // Whether the left button is held over it right now.
    bool isDown() const { return leftMouseDown && isHovered(); }

    // With a normal texture, only where that picture is solid.
    bool isMouseOnWidget(sf::Vector2f point) const override;
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    Signal<> onPress;

protected:
    // The normal texture's size, else 120 x 30.
    sf::Vector2f getNaturalSize() const override;
    void leftMouseClicked(sf::Vector2f point) override;
    bool canGainFocus() const override { return true; }
    // The focused button looks hovered, which shows when it has a hover look.
    bool showsOwnFocus() const override;
    void focusedPress() override;

private:
    ButtonRenderer::State getState() const;

    std::string text;
    unsigned textSize = 18;
    std::shared_ptr<ButtonRenderer> renderer;
};

} // namespace gui
