#pragma once

#include "gui/CheckBoxRenderer.hpp"
#include "gui/Texture.hpp"
#include "gui/Signal.hpp"
#include "gui/Widget.hpp"

#include <memory>
#include <string>

namespace gui
{

// A box that a click checks and unchecks. Its size is the box; optional text
// stands to the right of it and takes clicks too. onChange fires with the new
// state whenever the state really changes, from a click or from setChecked.
class CheckBox : public Widget
{
public:
    explicit CheckBox(const std::string& text = "");

    static std::shared_ptr<CheckBox> create(const std::string& text = "");

    void setChecked(bool newChecked);
    bool isChecked() const { return checked; }

    void setText(const std::string& newText) { text = newText; }
    const std::string& getText() const { return text; }
    void setTextSize(unsigned size) { textSize = size; }
    unsigned getTextSize() const { return textSize; }

    const std::shared_ptr<CheckBoxRenderer>& getRenderer() const { return renderer; }
    // Shares the renderer: changing it changes every checkbox that uses it. An
    // empty pointer keeps the current renderer.
    void setRenderer(std::shared_ptr<CheckBoxRenderer> newRenderer);

    // A picture naming the box that belongs to it: drawn over area (relative
    // to the box's top-left corner; it may lie left of the box), showing its
    // hover picture while the mouse is over the box or the picture, and taking
    // clicks like the box.
    void setCaptionPicture(const Texture& normal, const Texture& hover, const sf::FloatRect& area);

    // Whether the left button is held on it right now.
    bool isDown() const { return leftMouseDown && isHovered(); }

    bool isMouseOnWidget(sf::Vector2f point) const override;
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    Signal<bool> onChange;

protected:
    // The unchecked texture's size, else 24 x 24.
    sf::Vector2f getNaturalSize() const override;
    void leftMouseClicked(sf::Vector2f point) override;
    bool canGainFocus() const override { return true; }
    void focusedPress() override;

private:
    // The width of the text and the gap before it; 0 without text or font.
    float getTextWidth() const;

    bool checked = false;
    Texture captionPicture;
    Texture captionPictureHover;
    sf::FloatRect captionArea;
    std::string text;
    unsigned textSize = 18;
    std::shared_ptr<CheckBoxRenderer> renderer;
};

} // namespace gui
