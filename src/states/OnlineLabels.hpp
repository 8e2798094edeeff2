#pragma once

#include "gui/Label.hpp"

#include <SFML/Graphics/Color.hpp>

#include <memory>
#include <string>

// A line of white text centred on x for the online screens.
inline std::shared_ptr<gui::Label> createOnlineLabel(const std::string& text, unsigned textSize, float centreX, float y)
{
    auto label = gui::Label::create(text);
    label->setTextSize(textSize);
    label->getRenderer()->setTextColor(sf::Color::White);
    label->getRenderer()->setBackgroundColor(sf::Color(0, 0, 0, 160));
    label->getRenderer()->setBorderColor(sf::Color::Transparent);
    label->setOrigin(0.5f, 0);
    label->setPosition(centreX, y);
    return label;
}
