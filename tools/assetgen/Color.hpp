#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// A straight-alpha colour with float channels in 0..1, so gradients and
// lighting can be mixed without banding before the final 8-bit write.
struct Color
{
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 1.f;
};

inline Color rgb(std::uint32_t hex, float alpha = 1.f)
{
    return {((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f, (hex & 0xFF) / 255.f, alpha};
}

inline Color mix(const Color& a, const Color& b, float t)
{
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline Color withAlpha(Color c, float alpha)
{
    c.a = alpha;
    return c;
}

// Multiplies the colour channels: below 1 darkens, above 1 lightens.
inline Color shade(Color c, float factor)
{
    c.r = std::clamp(c.r * factor, 0.f, 1.f);
    c.g = std::clamp(c.g * factor, 0.f, 1.f);
    c.b = std::clamp(c.b * factor, 0.f, 1.f);
    return c;
}

inline float smoothstep(float edge0, float edge1, float x)
{
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}
