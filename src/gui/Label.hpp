#pragma once

#include "gui/LabelRenderer.hpp"
#include "gui/Widget.hpp"

#include <SFML/Graphics/Text.hpp>

#include <memory>
#include <string>

namespace sf
{
class Font;
}

namespace gui
{

// Text in a box. Until it is given a size the box fits the text: the text's
// width and one line of the font's line spacing per line, plus padding and
// borders. With a size, the alignments place the text inside the padding.
class Label : public Widget
{
public:
    enum class HorizontalAlignment
    {
        Left,
        Center,
        Right
    };

    enum class VerticalAlignment
    {
        Top,
        Center,
        Bottom
    };

    explicit Label(const std::string& text = "");

    static std::shared_ptr<Label> create(const std::string& text = "");

    // UTF-8.
    void setText(const std::string& newText);
    const std::string& getText() const { return text; }

    void setTextSize(unsigned size);
    unsigned getTextSize() const { return textSize; }

    void setHorizontalAlignment(HorizontalAlignment alignment) { horizontalAlignment = alignment; }
    HorizontalAlignment getHorizontalAlignment() const { return horizontalAlignment; }
    void setVerticalAlignment(VerticalAlignment alignment) { verticalAlignment = alignment; }
    VerticalAlignment getVerticalAlignment() const { return verticalAlignment; }

    const std::shared_ptr<LabelRenderer>& getRenderer() const { return renderer; }
    // An empty pointer keeps the current renderer.
    void setRenderer(std::shared_ptr<LabelRenderer> newRenderer);

    // The size of the text alone: its width and its lines' height; (0, 0)
    // without a font.
    sf::Vector2f getTextBlockSize() const;
    // Where the text's top-left corner lies inside the label.
    sf::Vector2f getTextPosition() const;

    // A transparent label lets the mouse through to what lies beneath it,
    // such as the button it captions.
    void setTransparent(bool newTransparent) { transparent = newTransparent; }
    bool isTransparent() const { return transparent; }

    bool isMouseOnWidget(sf::Vector2f point) const override;
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

protected:
    sf::Vector2f getNaturalSize() const override;

private:
    // Lays the text out again only when the text, its size, the font or the
    // style changed since the last time.
    void measure() const;

    std::string text;
    unsigned textSize = 18;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    std::shared_ptr<LabelRenderer> renderer;
    bool transparent = false;

    mutable bool textChanged = true;
    mutable std::shared_ptr<sf::Font> measuredFont;
    mutable sf::Uint32 measuredStyle = sf::Text::Regular;
    mutable sf::Text shownText;
    mutable sf::Vector2f textBlockSize;
};

} // namespace gui
