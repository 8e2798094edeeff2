#pragma once

#include "core/DesignSize.hpp"

#include <SFML/System/Vector2.hpp>

#include <functional>
#include <memory>
#include <string>

class SoundManager;

namespace gui
{
class BitmapButton;
class Texture;
} // namespace gui

// The size the image buttons are drawn at: their pictures' own.
inline const sf::Vector2f screenButtonSize(static_cast<float>(screenButtonWidth), static_cast<float>(screenButtonHeight));

// Sets every border and background colour of the button to transparent, so
// only its textures show.
void makeButtonTransparent(const std::shared_ptr<gui::BitmapButton>& button);

// The screens' one button recipe: its two textures, transparent colours,
// position, size and press handler; hovering and pressing it play the menu
// sounds on `sounds`, which must outlive the button. The caller adds it to
// the GUI.
std::shared_ptr<gui::BitmapButton> createScreenButton(const gui::Texture& texture, const gui::Texture& hoverTexture,
                                                      const sf::Vector2f& position, const sf::Vector2f& size,
                                                      SoundManager& sounds, std::function<void()> onPress);

// A button of text on a dark plate that lights up when hovered or focused,
// for the overlays that have no button pictures; the menu sounds as above.
std::shared_ptr<gui::BitmapButton> createTextButton(const std::string& text, const sf::Vector2f& position,
                                                    const sf::Vector2f& size, SoundManager& sounds,
                                                    std::function<void()> onPress);
