/*
 * Parses a text length into a value and a relative flag: it trims whitespace, splits off a final
 * percent sign and requires the rest to parse whole.
 */
#include "gui/Layout.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace gui
{

Layout::Layout(const char* text) : Layout(std::string(text ? text : ""))
{
}

Layout::Layout(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;

    bool percent = last > first && text[last - 1] == '%';
    std::string number = text.substr(first, (percent ? last - 1 : last) - first);
    if (number.empty())
        return;

    char* end = nullptr;
    float parsed = std::strtof(number.c_str(), &end);
    // A leftover tail, as in "12px", rejects the whole text before either member is touched.
    if (end != number.c_str() + number.size() || !std::isfinite(parsed))
        return;

    // " 50% " is trimmed and cut to "50", then stored as 0.5.
    relative = percent;
    value = percent ? parsed / 100.f : parsed;
}

} // namespace gui
