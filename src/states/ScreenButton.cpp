/*
 * Builds the two kinds of button the screens place: one drawn from a pair of textures, the other a
 * caption on a coloured plate. Each create function styles and places its widget, then passes it
 * with the caller's handler to one shared helper that wires up sounds and press alike. The
 * finished button is returned without being added to a GUI, so the caller decides where it goes
 * and when it is shown.
 */
#include "states/ScreenButton.hpp"

#include "audio/SoundManager.hpp"
#include "gui/BitmapButton.hpp"
#include "gui/Texture.hpp"

#include <SFML/Graphics/Color.hpp>

#include <utility>

namespace
{
// The handlers keep a plain pointer to the sound manager, which does not extend its life. The
// caller's handler is moved into the press signal, so it must not be used here after that.
void connectSoundsAndPress(gui::BitmapButton& button, SoundManager& sounds, std::function<void()> onPress)
{
    // Heard before the press handler runs, which may change the screen.
    button.onMouseEnter.connect([sounds = &sounds] { sounds->play(SoundEffect::MenuHover); });
    button.onPress.connect([sounds = &sounds] { sounds->play(SoundEffect::MenuPress); });
    button.onPress.connect(std::move(onPress));
}
} // namespace

// Each state of the button has a colour of its own, so normal, disabled, down, focused and hover
// are covered, and down combined with the last three as well; one left out could show a plate or
// frame in that state alone. Textures, text colours and border widths are not touched.
void makeButtonTransparent(const std::shared_ptr<gui::BitmapButton>& button)
{
    const auto& renderer = button->getRenderer();
    const sf::Color transparent = sf::Color::Transparent;
    renderer->setBorderColor(transparent);
    renderer->setBorderColorDisabled(transparent);
    renderer->setBorderColorDown(transparent);
    renderer->setBorderColorFocused(transparent);
    renderer->setBorderColorHover(transparent);
    renderer->setBorderColorDownDisabled(transparent);
    renderer->setBorderColorDownFocused(transparent);
    renderer->setBorderColorDownHover(transparent);
    renderer->setBackgroundColor(transparent);
    renderer->setBackgroundColorDisabled(transparent);
    renderer->setBackgroundColorDown(transparent);
    renderer->setBackgroundColorFocused(transparent);
    renderer->setBackgroundColorHover(transparent);
    renderer->setBackgroundColorDownDisabled(transparent);
    renderer->setBackgroundColorDownFocused(transparent);
    renderer->setBackgroundColorDownHover(transparent);
}

std::shared_ptr<gui::BitmapButton> createScreenButton(const gui::Texture& texture, const gui::Texture& hoverTexture,
                                                      const sf::Vector2f& position, const sf::Vector2f& size,
                                                      SoundManager& sounds, std::function<void()> onPress)
{
    auto button = gui::BitmapButton::create("");
    button->getRenderer()->setTexture(texture);
    button->getRenderer()->setTextureHover(hoverTexture);
    makeButtonTransparent(button);
    // Held down, the button sinks a little and darkens.
    button->getRenderer()->setTextureColorDown(sf::Color(185, 185, 185));
    // The offset is in x and y: nothing sideways, two units down.
    button->getRenderer()->setTextureOffsetDown({0, 2});
    button->setPosition(position.x, position.y);
    button->setSize(size);
    connectSoundsAndPress(*button, sounds, std::move(onPress));
    return button;
}

std::shared_ptr<gui::BitmapButton> createTextButton(const std::string& text, const sf::Vector2f& position,
                                                    const sf::Vector2f& size, SoundManager& sounds,
                                                    std::function<void()> onPress)
{
    auto button = gui::BitmapButton::create(text);
    // Fixed, whatever size is asked for, so a long caption needs a wider button.
    button->setTextSize(36);
    const auto& renderer = button->getRenderer();
    // The main menu's plate: night blue in an amber frame, lit gold.
    renderer->setBorders(3);
    // Slightly see-through at alpha 235 of 255; hovering and pressing raise it to 245.
    renderer->setBackgroundColor(sf::Color(14, 18, 38, 235));
    renderer->setBackgroundColorHover(sf::Color(44, 52, 96, 245));
    renderer->setBackgroundColorDown(sf::Color(30, 36, 70, 245));
    renderer->setBorderColor(sf::Color(196, 140, 64));
    renderer->setBorderColorHover(sf::Color(255, 214, 130));
    renderer->setTextColor(sf::Color(220, 225, 235));
    renderer->setTextColorHover(sf::Color(255, 214, 130));
    button->setPosition(position.x, position.y);
    button->setSize(size);
    connectSoundsAndPress(*button, sounds, std::move(onPress));
    return button;
}
