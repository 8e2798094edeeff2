#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>

#include <initializer_list>
#include <optional>

namespace sf
{
class RenderTarget;
}

namespace gui
{

class Texture;

// The shapes every widget is drawn from. Fully transparent colours and
// unloaded textures draw nothing at all.

void drawFilledRect(sf::RenderTarget& target, const sf::RenderStates& states, const sf::FloatRect& rect,
                    sf::Color color);
// A frame of the given thickness just inside rect.
void drawBorders(sf::RenderTarget& target, const sf::RenderStates& states, const sf::FloatRect& rect,
                 float thickness, sf::Color color);
// The whole texture stretched over rect, its colours multiplied by color.
void drawTexture(sf::RenderTarget& target, const sf::RenderStates& states, const sf::FloatRect& rect,
                 const Texture& texture, sf::Color color = sf::Color::White);
// The texture's colours multiplied by light and added to what rect shows:
// the same picture, lit. A black light adds nothing.
void lightTexture(sf::RenderTarget& target, const sf::RenderStates& states, const sf::FloatRect& rect,
                  const Texture& texture, sf::Color light);

// The first colour set among the choices, most specific first: how a
// renderer picks the colour of a state.
sf::Color firstSet(std::initializer_list<const std::optional<sf::Color>*> choices, sf::Color fallback);

} // namespace gui
