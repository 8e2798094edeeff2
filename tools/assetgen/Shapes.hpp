/*
 * Measures how far a point lies from the edge of a few basic shapes. The functions are independent
 * and keep no state, so callers can join results with std::min or take std::fabs of one to get an
 * outline.
 */
#pragma once

#include <algorithm>
#include <cmath>

// Signed distances in pixels (negative inside) of the shapes the art is built
// from; the canvas turns them into anti-aliased coverage.
namespace shape
{
inline float circle(float x, float y, float centerX, float centerY, float radius)
{
    return std::hypot(x - centerX, y - centerY) - radius;
}

inline float ellipse(float x, float y, float centerX, float centerY, float radiusX, float radiusY)
{
    float nx = (x - centerX) / radiusX;
    float ny = (y - centerY) / radiusY;
    float length = std::sqrt(nx * nx + ny * ny);
    // Exact for a circle, otherwise an estimate: with radii 10 and 5, a point 20 along the long
    // axis gives 5, though the edge is 10 away.
    return (length - 1.f) * std::min(radiusX, radiusY);
}

inline float roundedBox(float x, float y, float centerX, float centerY, float halfWidth, float halfHeight,
    float cornerRadius)
{
    float qx = std::fabs(x - centerX) - halfWidth + cornerRadius;
    float qy = std::fabs(y - centerY) - halfHeight + cornerRadius;
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    float inside = std::min(std::max(qx, qy), 0.f);
    return outside + inside - cornerRadius;
}

// A thick line with round ends.
inline float capsule(float x, float y, float ax, float ay, float bx, float by, float radius)
{
    float px = x - ax;
    float py = y - ay;
    float dx = bx - ax;
    float dy = by - ay;
    // Clamping to the segment makes the round ends. The two ends must differ, as their squared
    // distance is the divisor.
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    return std::hypot(px - dx * t, py - dy * t) - radius;
}

inline float ring(float x, float y, float centerX, float centerY, float radius, float halfThickness)
{
    return std::fabs(std::hypot(x - centerX, y - centerY) - radius) - halfThickness;
}
}
