#include "states/ScreenButton.hpp"

#include "assets/AssetManager.hpp"
#include "gameplay/SoundManager.hpp"
#include "gui/BitmapButton.hpp"

#include <SFML/Graphics/Color.hpp>

#include <utility>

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

std::shared_ptr<gui::BitmapButton> createScreenButton(const std::string& textureKey, const std::string& hoverKey,
                                                      const sf::Vector2f& position, const sf::Vector2f& size,
                                                      std::function<void()> onPress)
{
    auto* assets = AssetManager::getInstance();
    auto button = gui::BitmapButton::create("");
    button->getRenderer()->setTexture(*assets->getGuiTexture(textureKey));
    button->getRenderer()->setTextureHover(*assets->getGuiTexture(hoverKey));
    makeButtonTransparent(button);
    button->setPosition(position.x, position.y);
    button->setSize(size);
    // Heard before the press handler runs, which may change the screen.
    button->onMouseEnter.connect([] { SoundManager::getInstance()->play(SoundEffect::MenuHover); });
    button->onPress.connect([] { SoundManager::getInstance()->play(SoundEffect::MenuPress); });
    button->onPress.connect(std::move(onPress));
    return button;
}
