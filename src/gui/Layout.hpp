#pragma once

#include <string>
#include <type_traits>

namespace gui
{

// One length of a widget: absolute pixels (194) or a part of the parent's
// length ("100%", "50%").
class Layout
{
public:
    Layout() = default;

    // Any number is an absolute length; a template so that 0, ints and unsigned
    // texture sizes never make the call ambiguous with the text form.
    template <class T, std::enable_if_t<std::is_arithmetic<T>::value, int> = 0>
    Layout(T pixels) : value(static_cast<float>(pixels))
    {
    }

    // "50%" is relative, "12.5" absolute. Text that is no number (or not a
    // finite one) is an absolute 0.
    Layout(const char* text);
    Layout(const std::string& text);

    bool isRelative() const { return relative; }
    // Pixels for an absolute length, the ratio (0.5 for "50%") for a relative one.
    float getValue() const { return value; }
    // The length in pixels inside a parent of the given length.
    float resolve(float parentLength) const { return relative ? value * parentLength : value; }

private:
    float value = 0;
    bool relative = false;
};

} // namespace gui
