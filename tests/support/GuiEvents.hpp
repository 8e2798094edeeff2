/*
 * Builds SFML events by hand, so a test can feed input to code that takes sf::Event. The event's
 * data is a union, so each builder sets the type together with the one member that belongs to it.
 */
#pragma once

#include <SFML/Window/Event.hpp>

// Window events as SFML delivers them, for driving a Gui without a window.

inline sf::Event mouseMove(int x, int y)
{
    sf::Event event{};
    event.type = sf::Event::MouseMoved;
    event.mouseMove.x = x;
    event.mouseMove.y = y;
    return event;
}

// Press and release carry their data in the same union member, so both wrappers come through here
// and differ only in the type.
inline sf::Event mouseButton(sf::Event::EventType type, int x, int y, sf::Mouse::Button button = sf::Mouse::Left)
{
    sf::Event event{};
    event.type = type;
    event.mouseButton.button = button;
    event.mouseButton.x = x;
    event.mouseButton.y = y;
    return event;
}

inline sf::Event mousePress(int x, int y, sf::Mouse::Button button = sf::Mouse::Left)
{
    return mouseButton(sf::Event::MouseButtonPressed, x, y, button);
}

inline sf::Event mouseRelease(int x, int y, sf::Mouse::Button button = sf::Mouse::Left)
{
    return mouseButton(sf::Event::MouseButtonReleased, x, y, button);
}

inline sf::Event wheel(float delta, int x, int y)
{
    sf::Event event{};
    event.type = sf::Event::MouseWheelScrolled;
    // SFML also reports horizontal wheels through this event, so the wheel has to be named.
    event.mouseWheelScroll.wheel = sf::Mouse::VerticalWheel;
    event.mouseWheelScroll.delta = delta;
    event.mouseWheelScroll.x = x;
    event.mouseWheelScroll.y = y;
    return event;
}

inline sf::Event resized(unsigned width, unsigned height)
{
    sf::Event event{};
    event.type = sf::Event::Resized;
    event.size.width = width;
    event.size.height = height;
    return event;
}
