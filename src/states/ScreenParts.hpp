#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>

struct ScreenContext;

namespace gui
{
class Label;
class Picture;
} // namespace gui

// The pieces the match screens are built of, in the main menu's colours:
// its night-blue backdrop, the dark plate in an amber frame under its
// buttons and its golden title.
namespace screenParts
{
inline const sf::Color plate(14, 18, 38, 235);
inline const sf::Color frame(196, 140, 64);
inline const sf::Color text(220, 225, 235);
inline const sf::Color highlight(244, 184, 84);
// Over the main menu's picture: its backdrop shows, its title and characters hardly.
inline const sf::Color backdropVeil(8, 12, 30, 225);

// The main menu's picture under its veil, over the whole screen.
void addBackdrop(const ScreenContext& context);
// A title in the menu's gold, bold, centred on centreX.
std::shared_ptr<gui::Label> createTitle(const std::string& text, unsigned size, float centreX, float y);

// Text centred on centreX, its top at y, on nothing.
std::shared_ptr<gui::Label> createText(const std::string& text, unsigned size, float centreX, float y,
                                       sf::Color colour = screenParts::text);
// A framed plate, with no text.
std::shared_ptr<gui::Label> createFrame(sf::Vector2f position, sf::Vector2f size);
// A veil of the colour over the area, which also keeps the mouse off what lies beneath.
std::shared_ptr<gui::Label> createVeil(sf::Vector2f position, sf::Vector2f size, sf::Color colour);
// The picture file under the assets folder, at the position and size.
std::shared_ptr<gui::Picture> createPicture(const std::string& file, sf::Vector2f position, sf::Vector2f size);
} // namespace screenParts
