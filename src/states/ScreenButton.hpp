#pragma once

#include <SFML/System/Vector2.hpp>

#include <functional>
#include <memory>
#include <string>

namespace gui
{
class BitmapButton;
}

// Sets every border and background colour of the button to transparent, so
// only its textures show.
void makeButtonTransparent(const std::shared_ptr<gui::BitmapButton>& button);

// The screens' one button recipe: textures by GUI texture key, transparent
// colours, position, size and press handler. The caller adds it to the GUI.
std::shared_ptr<gui::BitmapButton> createScreenButton(const std::string& textureKey, const std::string& hoverKey,
                                                      const sf::Vector2f& position, const sf::Vector2f& size,
                                                      std::function<void()> onPress);

// A button of text on a dark plate that lights up when hovered or focused,
// for the overlays that have no button pictures.
std::shared_ptr<gui::BitmapButton> createTextButton(const std::string& text, const sf::Vector2f& position,
                                                    const sf::Vector2f& size, std::function<void()> onPress);
