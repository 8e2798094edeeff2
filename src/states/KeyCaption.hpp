#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>

namespace gui
{
class Group;
}

// The key cap picture's face, relative to the cap's top-left corner: the
// light part a caption must lie on.
extern const sf::FloatRect keyCapFace;

// Smaller captions cannot be read once the design is scaled down to 1280 x 720.
constexpr unsigned smallestCaptionSize = 11;
// Letters and other one-character captions.
constexpr unsigned largestCaptionSize = 20;

// What a key cap shows for a key name: the name itself when it is short, else
// a short form players know, on two lines where that reads better ("Num"
// over "8" for Numpad8, "PgDn" for PageDown, ";" for Semicolon). Names
// outside the key table are shown as they are.
std::string keyCaptionText(const std::string& keyName);

// The caption of a key on a cap at capPosition: black, as large as fits the
// face (down to smallestCaptionSize), its ink centred on the face.
std::shared_ptr<gui::Group> createKeyCaption(const std::string& keyName, sf::Vector2f capPosition);

// Text in the colour, one label per line, as large as fits the area (from
// largestSize down to smallestCaptionSize), bold unless only a small size
// fits; every line is centred across the area and the ink of all lines
// together is centred on it.
std::shared_ptr<gui::Group> createFittedCaption(const std::string& text, const sf::FloatRect& area,
                                                unsigned largestSize, sf::Color color);

// Puts text into a caption made by createFittedCaption, in place of what it
// showed, fitted the same way to the caption's own position and size.
void fitCaption(gui::Group& caption, const std::string& text, unsigned largestSize, sf::Color color);

// The text a fitted caption shows, its lines joined by "\n".
std::string shownCaption(const gui::Group& caption);
