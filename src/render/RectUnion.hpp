/*
 * Compares outer edges, so the gap between two separate rectangles is included.
 */
#pragma once

#include <SFML/Graphics/Rect.hpp>

#include <algorithm>

// The smallest rectangle that holds both.
template <typename T>
sf::Rect<T> unionOf(const sf::Rect<T>& a, const sf::Rect<T>& b)
{
    // A zero-sized rectangle still counts: its corner can stretch the result.
    const T left = std::min(a.left, b.left);
    const T top = std::min(a.top, b.top);
    const T right = std::max(a.left + a.width, b.left + b.width);
    const T bottom = std::max(a.top + a.height, b.top + b.height);
    return sf::Rect<T>(left, top, right - left, bottom - top);
}
