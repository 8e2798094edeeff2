/*
 * Fits the fixed design rectangle into a window of another shape by setting only the view's
 * viewport, so drawing code keeps using design coordinates.
 */
#include "core/DesignView.hpp"

#include <algorithm>
#include <cmath>

sf::View makeDesignView(sf::Vector2u windowSize)
{
    sf::View view(sf::FloatRect(0, 0, static_cast<float>(designWidth), static_cast<float>(designHeight)));
    // A window without area would make the divisions below divide by zero.
    if (windowSize.x == 0 || windowSize.y == 0)
        return view;

    const float windowWidth = static_cast<float>(windowSize.x);
    const float windowHeight = static_cast<float>(windowSize.y);
    const float scale = std::min(windowWidth / designWidth, windowHeight / designHeight);
    // Whole pixels, so the picture's edges and the bars do not blur into each other.
    const float shownWidth = std::min(windowWidth, std::max(1.f, std::round(designWidth * scale)));
    // A 1280 x 1024 window gives scale 0.667 and a shown size of 1280 x 720, so top becomes 152.
    const float shownHeight = std::min(windowHeight, std::max(1.f, std::round(designHeight * scale)));
    const float left = std::floor((windowWidth - shownWidth) / 2);
    const float top = std::floor((windowHeight - shownHeight) / 2);
    view.setViewport(sf::FloatRect(left / windowWidth, top / windowHeight, shownWidth / windowWidth,
                                   shownHeight / windowHeight));
    return view;
}
